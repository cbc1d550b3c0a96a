#!/usr/bin/env bash
# Builds the tests with sanitizers, each kind in a build folder of its own,
# and runs them:
#   build-asan/  AddressSanitizer + UndefinedBehaviorSanitizer (clang): the
#                engine, state, editor, tools, fuzz-corpus and concurrency
#                suites, and the libFuzzer targets (built, not run; see
#                scripts/fuzz.sh).
#   build-tsan/  ThreadSanitizer (clang): the concurrency stress test.
# The application's end-to-end suite and the plug-in bundle checks run only
# in the normal build (scripts/test.sh): they test the built programs and
# bundles against a display and a JACK server, not our code's memory use.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh --with-test-tools --with-sanitizers

jobs="$(nproc)"
suppressions="$PWD/scripts/sanitizers"

# -O1 keeps the sanitized programs fast enough; line tables give readable
# reports without the cost of full debug information.
configure ()
{
    local folder="$1" flags="$2"
    shift 2
    CC=clang CXX=clang++ cmake -S . -B "$folder" \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
        -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
        -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_SHARED_LINKER_FLAGS="$flags" \
        -DOMBREVANE_BUILD_BENCHMARKS=OFF "$@" > /dev/null
}

echo "== AddressSanitizer + UndefinedBehaviorSanitizer (build-asan)"
configure build-asan \
    "-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -fsanitize=fuzzer-no-link" \
    -DOMBREVANE_BUILD_FUZZERS=ON
cmake --build build-asan --parallel "$jobs" --target \
    ombrevane_engine_tests ombrevane_state_tests ombrevane_editor_tests ombrevane_tools_tests \
    ombrevane_fuzz_tests ombrevane_concurrency_tests \
    ombrevane_fuzz_StateBlob ombrevane_fuzz_PatchFile ombrevane_fuzz_RenderOptions

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:check_initialization_order=1"
export LSAN_OPTIONS="suppressions=$suppressions/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir build-asan --output-on-failure --parallel "$jobs" \
    --label-regex '^(engine|state|editor|tools|fuzz|concurrency)$'

echo "== ThreadSanitizer (build-tsan)"
configure build-tsan "-fsanitize=thread -fno-omit-frame-pointer"
cmake --build build-tsan --parallel "$jobs" --target ombrevane_concurrency_tests

export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$suppressions/tsan.supp"
ctest --test-dir build-tsan --output-on-failure --label-regex '^concurrency$'
