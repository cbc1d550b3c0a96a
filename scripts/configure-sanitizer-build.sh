#!/usr/bin/env bash
# Configures a clang build with sanitizers in a folder of its own:
#   scripts/configure-sanitizer-build.sh address   -> build-asan/ (ASan + UBSan,
#                                                    with the libFuzzer targets)
#   scripts/configure-sanitizer-build.sh thread    -> build-tsan/ (TSan)
# Prints the folder's name.
set -euo pipefail
cd "$(dirname "$0")/.."

case "${1:-}" in
    address)
        folder=build-asan
        # fuzzer-no-link: the code carries libFuzzer's coverage hooks, so the
        # fuzz targets built here see into the processor, not only the driver.
        flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -fsanitize=fuzzer-no-link"
        extra=(-DOMBREVANE_BUILD_FUZZERS=ON)
        ;;
    thread)
        folder=build-tsan
        flags="-fsanitize=thread -fno-omit-frame-pointer"
        extra=()
        ;;
    *)
        echo "usage: $0 address|thread" >&2
        exit 2
        ;;
esac

# -O1 keeps the sanitized programs fast enough; line tables give readable
# reports without the cost of full debug information. No benchmarks.
CC=clang CXX=clang++ cmake -S . -B "$folder" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_SHARED_LINKER_FLAGS="$flags" \
    -DOMBREVANE_BUILD_BENCHMARKS=OFF "${extra[@]}" > /dev/null

echo "$folder"
