#!/usr/bin/env bash
# Measures what the desktop application costs while its panel is open and
# animating and nothing is played or touched: it runs on a private virtual
# display and a private JACK server (dummy backend) with a throw-away home
# folder, settles for a few seconds, and then the CPU time it spends (user
# and system, all its threads, from /proc) over the measuring time is printed
# as a percentage of one core, with the X server's beside it and the
# application's share per thread below (the message thread paints; the JACK
# client thread runs the audio, which costs the same whatever the panel
# does).
#
# Usage: scripts/measure-idle-cpu.sh [build-dir|binary] [seconds] [panel-size]
#   build-dir|binary  default: build (its Standalone/Ombrevane)
#   seconds           how long to measure (default 20)
#   panel-size        the panel size in percent the application opens at
#                     (75, 100, 125, 150 or 200; default: none chosen, 100)
#
# Needs Xvfb (xvfb) and jackd (jackd2).

set -euo pipefail

target="${1:-build}"
seconds="${2:-20}"
panel_size="${3:-}"
settle=5

here="$(cd "$(dirname "$0")" && pwd)"
. "$here/private-desktop.sh"
find_standalone "$target"

# CPU time of a process so far, in clock ticks (utime + stime).
cpu_ticks() {
    awk '{ print $14 + $15 }' "/proc/$1/stat"
}

start_private_desktop idle 2560x2048

mkdir -p "$work/home/.Ombrevane" "$work/home/.config/Ombrevane"
if [[ -n "$panel_size" ]]; then
    printf 'size=%s\n' "$panel_size" >"$work/home/.config/Ombrevane/panel.conf"
fi

env -u XAUTHORITY -u WAYLAND_DISPLAY -u XDG_CONFIG_HOME HOME="$work/home" DISPLAY="$display" \
    JACK_DEFAULT_SERVER="$server" JACK_NO_AUDIO_RESERVATION=1 "$app" >"$work/app.log" 2>&1 &
app_pid=$!
pids+=("$app_pid")

sleep "$settle"
kill -0 "$app_pid" 2>/dev/null || { echo "the application ended early:" >&2; cat "$work/app.log" >&2; exit 1; }

# Each thread of a process: its id, its CPU ticks so far and its name.
thread_ticks() {
    for stat in /proc/"$1"/task/*/stat; do
        awk '{ name = $0; sub(/^[^(]*\(/, "", name); sub(/\).*$/, "", name); rest = $0; sub(/^.*\) /, "", rest);
               split(rest, f, " "); print $1, f[12] + f[13], name }' "$stat" 2>/dev/null || true
    done
}

hz="$(getconf CLK_TCK)"
thread_ticks "$app_pid" >"$work/threads-start"
app_start="$(cpu_ticks "$app_pid")"
x_start="$(cpu_ticks "$xvfb_pid")"
sleep "$seconds"
app_end="$(cpu_ticks "$app_pid")"
thread_ticks "$app_pid" >"$work/threads-end"
x_end="$(cpu_ticks "$xvfb_pid")"

awk -v a="$((app_end - app_start))" -v x="$((x_end - x_start))" -v hz="$hz" -v s="$seconds" \
    'BEGIN { printf "application: %.1f %% of one core\nX server:    %.1f %% of one core\n", 100 * a / hz / s, 100 * x / hz / s }'

awk -v hz="$hz" -v s="$seconds" '
    NR == FNR { start[$1] = $2; next }
    { name = $3; for (i = 4; i <= NF; ++i) name = name " " $i
      used = $2 - ($1 in start ? start[$1] : 0)
      if (used > 0) printf "  %5.1f %% of one core: thread %s (%s)\n", 100 * used / hz / s, $1, name }
' "$work/threads-start" "$work/threads-end" | sort -rn
