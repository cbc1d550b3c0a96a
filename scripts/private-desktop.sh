# Sourced by the scripts that run the built desktop application by hand: a
# private virtual display and a private JACK server (dummy backend) in a
# throw-away work folder, all stopped and removed when the script exits.
#
#   find_standalone BUILD-DIR|BINARY   sets $app, or says what is missing
#   start_private_desktop NAME WxH     sets $work, $display, $server, $xvfb_pid;
#                                      processes added to pids+=() are stopped
#                                      at exit too

find_standalone() {
    if [[ -f "$1" ]]; then
        app="$1"
    else
        app="$(find "$1" -path '*Standalone/Ombrevane' -type f -perm -u+x | head -n 1)"
    fi
    if [[ -z "$app" ]]; then
        echo "no Ombrevane standalone binary at $1 (build Ombrevane_Standalone first)" >&2
        exit 1
    fi
}

stop_private_desktop() {
    for pid in "${pids[@]}"; do
        kill -TERM "$pid" 2>/dev/null || true
    done
    sleep 0.5
    for pid in "${pids[@]}"; do
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}

start_private_desktop() {
    local name="$1" screen="$2"
    work="$(mktemp -d "${TMPDIR:-/tmp}/ombrevane-$name-XXXXXX")"
    server="ombrevane-$name-$$"
    pids=()
    trap stop_private_desktop EXIT

    # Xvfb picks a free display and writes its number to descriptor 3.
    exec 3>"$work/display"
    Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    pids+=("$xvfb_pid")
    exec 3>&-

    for _ in $(seq 100); do
        [[ -s "$work/display" ]] && break
        sleep 0.1
    done
    display=":$(head -n 1 "$work/display")"
    [[ "$display" != ":" ]] || { echo "Xvfb did not start" >&2; exit 1; }

    JACK_NO_AUDIO_RESERVATION=1 jackd --name "$server" --no-realtime --timeout 20000 \
        -d dummy -r 48000 -p 512 -C 2 -P 2 >"$work/jackd.log" 2>&1 &
    pids+=($!)

    for _ in $(seq 100); do
        JACK_DEFAULT_SERVER="$server" jack_lsp >/dev/null 2>&1 && break
        sleep 0.2
    done
}
