#!/usr/bin/env bash
# Configures and builds a Release of everything (or the given targets) in build/.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build --parallel "$(nproc)" ${1:+--target "$@"}
