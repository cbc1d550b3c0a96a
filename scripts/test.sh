#!/usr/bin/env bash
# Sets up, builds everything and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh --with-test-tools
scripts/build.sh
ctest --test-dir build --output-on-failure --parallel "$(nproc)"
