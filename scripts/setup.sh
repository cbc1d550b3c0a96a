#!/usr/bin/env bash
# Installs the Debian packages needed to build, run and test Ombrevane.
# Runs apt-get only when something is missing; uses sudo when not root.
set -euo pipefail

packages=(
    build-essential cmake pkg-config ccache
    juce-modules-source
    libasound2-dev libjack-jackd2-dev
    libfreetype-dev libfontconfig1-dev
    libx11-dev libxext-dev libxrandr-dev libxinerama-dev libxcursor-dev libxtst-dev
    libflac-dev libvorbis-dev libogg-dev libpng-dev libjpeg-dev zlib1g-dev
    libsndfile1-dev
    libsleef-dev libgtest-dev libbenchmark-dev
    liblilv-dev libexpat1-dev
)

# Extra packages for building the Debian package (--with-packaging-tools:
# dpkg-shlibdeps from dpkg-dev and Debian's package checker lintian), for
# running the tests (--with-test-tools: a JACK server, a headless X server,
# the LV2 validator: lv2_validate from lv2-dev, run by sordi's sord_validate,
# the desktop-entry and AppStream validators, and the packaging tools) and
# for the sanitizer and fuzzing builds (--with-sanitizers: clang with its
# sanitizer and libFuzzer runtimes, and llvm-symbolizer for readable reports).
# --with-jalv adds jalv, to run the LV2 by hand in a JACK server (README,
# "Running the LV2 with jalv"); no test needs it.
packaging_tools=(dpkg-dev lintian)
for option in "$@"; do
    case "$option" in
        --with-packaging-tools) packages+=("${packaging_tools[@]}") ;;
        --with-test-tools) packages+=(jackd2 xvfb fonts-dejavu-core lv2-dev sordi desktop-file-utils appstream "${packaging_tools[@]}") ;;
        --with-sanitizers) packages+=(clang libclang-rt-14-dev llvm) ;;
        --with-jalv) packages+=(jalv) ;;
        *) echo "unknown option: $option" >&2; exit 2 ;;
    esac
done

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [[ ${#missing[@]} -eq 0 ]]; then
    exit 0
fi

sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
    sudo_cmd=(sudo)
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
