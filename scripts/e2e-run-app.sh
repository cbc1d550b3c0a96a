#!/usr/bin/env bash
# Runs the built desktop application on a private virtual display and a
# private JACK server (dummy backend), with a throw-away home folder, takes a
# screenshot, quits it with SIGTERM and prints the settings file it wrote.
#
# Usage: scripts/e2e-run-app.sh [build-dir] [screenshot.png] [seconds]
#   build-dir       default: build
#   screenshot.png  default: app-screenshot.png
#   seconds         how long the application runs before the screenshot (default 4)
#
# Set OMBREVANE_SETTINGS to a settings file to start from it instead of a
# first start. Needs Xvfb (xvfb), jackd (jackd2) and python3.

set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-build}"
screenshot="${2:-app-screenshot.png}"
seconds="${3:-4}"

. "$here/private-desktop.sh"
find_standalone "$build"
start_private_desktop run 1280x1024

mkdir -p "$work/home/.Ombrevane"
if [[ -n "${OMBREVANE_SETTINGS:-}" ]]; then
    cp "$OMBREVANE_SETTINGS" "$work/home/.Ombrevane/Ombrevane.settings"
fi

env -u XAUTHORITY -u WAYLAND_DISPLAY HOME="$work/home" DISPLAY="$display" \
    JACK_DEFAULT_SERVER="$server" JACK_NO_AUDIO_RESERVATION=1 "$app" >"$work/app.log" 2>&1 &
app_pid=$!
pids+=("$app_pid")

sleep "$seconds"
python3 "$here/e2e-screenshot.py" "$display" "$screenshot"
echo "screenshot: $screenshot"
echo "--- JACK connections:"
JACK_DEFAULT_SERVER="$server" jack_lsp -c 2>/dev/null || true

kill -TERM "$app_pid"
for _ in $(seq 100); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
done
wait "$app_pid" && echo "application quit normally" || echo "application ended with status $?"

echo "--- settings file:"
cat "$work/home/.Ombrevane/Ombrevane.settings" 2>/dev/null || echo "(none written)"
