#!/usr/bin/env bash
# Builds the Debian package ombrevane_<version>_amd64.deb from a Release
# build in build/ and checks it with lintian.
#
#   scripts/package.sh [OUTPUT_FOLDER]     (default: build/packages)
#
# Install it with `apt install ./build/packages/ombrevane_<version>_amd64.deb`,
# remove it with `apt remove ombrevane`.
set -euo pipefail
cd "$(dirname "$0")/.."

output="${1:-build/packages}"

scripts/setup.sh --with-packaging-tools
# Configures a Release in build/ and builds only what the package holds.
scripts/build.sh ombrevane_installable

cpack --config build/CPackConfig.cmake -B "$output"
rm -rf "$output/_CPack_Packages"

package=$(ls "$output"/ombrevane_*_amd64.deb)
echo "Checking $package with lintian"
lintian --fail-on error "$package"
echo "Built $package"
