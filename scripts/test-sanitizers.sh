#!/usr/bin/env bash
# Builds the tests with sanitizers, each kind in a build folder of its own
# (scripts/configure-sanitizer-build.sh), and runs them:
#   build-asan/  AddressSanitizer + UndefinedBehaviorSanitizer: the io,
#                engine, state, plugin, editor, tools, fuzz-corpus,
#                concurrency and appfiles suites;
#                the libFuzzer targets are built too (run them with
#                scripts/fuzz.sh).
#   build-tsan/  ThreadSanitizer: the concurrency stress test.
# The application's end-to-end suite (app) and the plug-in bundle checks
# (packaging) run only in the normal build (scripts/test.sh): they check the
# built programs and bundles against a display and a JACK server, and
# building the application and plug-in wrappers again would only add time.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh --with-test-tools --with-sanitizers

jobs="$(nproc)"
echo "== AddressSanitizer + UndefinedBehaviorSanitizer"
asan="$(scripts/configure-sanitizer-build.sh address)"
cmake --build "$asan" --parallel "$jobs" --target \
    ombrevane_io_tests ombrevane_engine_tests ombrevane_state_tests ombrevane_plugin_tests \
    ombrevane_editor_tests ombrevane_tools_tests \
    ombrevane_fuzz_tests ombrevane_concurrency_tests \
    ombrevane_fuzz_StateBlob ombrevane_fuzz_PatchFile ombrevane_fuzz_RenderOptions \
    ombrevane_fuzz_RenderInput ombrevane_appfiles_tests ombrevane_fuzz_SettingsFile

ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:check_initialization_order=1:detect_stack_use_after_return=1" \
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    ctest --test-dir "$asan" --output-on-failure --parallel "$jobs" \
        --label-regex '^(io|engine|state|plugin|editor|tools|fuzz|concurrency|appfiles)$'

echo "== ThreadSanitizer"
tsan="$(scripts/configure-sanitizer-build.sh thread)"
cmake --build "$tsan" --parallel "$jobs" --target ombrevane_concurrency_tests

TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1" \
    ctest --test-dir "$tsan" --output-on-failure --label-regex '^concurrency$'
