#!/usr/bin/env bash
# Runs one libFuzzer target from the AddressSanitizer build (build-asan/):
#   scripts/fuzz.sh state-blob|patch-file|render-options|render-input|settings-file [SECONDS] [libFuzzer options...]
# It starts from the saved corpus (tests/fuzz/corpus/TARGET) and keeps what it
# learns in build-asan/fuzz/TARGET/corpus; inputs that harm the program land in
# build-asan/fuzz/TARGET/findings. Add a finding to tests/fuzz/corpus/TARGET as
# "reproducer-..." (with a line in its README) once it is fixed.
set -euo pipefail
cd "$(dirname "$0")/.."

target="${1:-}"
seconds="${2:-900}"
shift $(( $# > 2 ? 2 : $# ))

case "$target" in
    state-blob)     binary=ombrevane_fuzz_StateBlob;     dictionary=state-xml.dict ;;
    patch-file)     binary=ombrevane_fuzz_PatchFile;     dictionary=state-xml.dict ;;
    render-options) binary=ombrevane_fuzz_RenderOptions; dictionary=render-options.dict ;;
    # An audio file of a few KiB justifies no allocation of 64 MiB.
    render-input)   binary=ombrevane_fuzz_RenderInput;   dictionary=render-input.dict; set -- -malloc_limit_mb=64 "$@" ;;
    settings-file)  binary=ombrevane_fuzz_SettingsFile;  dictionary=settings.dict ;;
    *) echo "usage: $0 state-blob|patch-file|render-options|render-input|settings-file [SECONDS] [libFuzzer options...]" >&2; exit 2 ;;
esac

scripts/setup.sh --with-sanitizers
asan="$(scripts/configure-sanitizer-build.sh address)"
cmake --build "$asan" --parallel "$(nproc)" --target "$binary"

work="$asan/fuzz/$target"
mkdir -p "$work/corpus" "$work/findings" "$work/tmp"

# The patch fuzzer writes its input to a file for every run; keep that here.
# The processor keeps its state from one input to the next, so an input often
# allocates more than it frees, and libFuzzer would stop for a full leak check
# after most of them: leaks are left to the sanitizer test run of the corpus.
TMPDIR="$PWD/$work/tmp" \
ASAN_OPTIONS="abort_on_error=1:symbolize=1" \
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    "$asan/tests/$binary" "$work/corpus" "tests/fuzz/corpus/$target" \
        -dict="tests/fuzz/dictionaries/$dictionary" -detect_leaks=0 \
        -max_total_time="$seconds" -max_len=8192 -timeout=10 -rss_limit_mb=4096 \
        -artifact_prefix="$work/findings/" -print_final_stats=1 "$@"
