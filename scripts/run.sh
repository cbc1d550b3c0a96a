#!/usr/bin/env bash
# Sets up, builds a Release and launches the Ombrevane desktop application.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
scripts/build.sh Ombrevane_Standalone
exec build/Ombrevane_artefacts/Release/Standalone/Ombrevane "$@"
