#!/usr/bin/env bash
# Starts an installed VESK program as a user does and closes it again: on a private X server with
# a window manager, its audio on a JACK server of its own with the dummy driver. It must open its
# window, register its two inputs and outputs and connect them, and end with exit code 0 when the
# window's close button is pressed, with no framework assertion on the way.
#   tools/packaging/check-standalone.sh [--screenshot FILE.png] PROGRAM WORK_DIR
# WORK_DIR gets the program's home folder (its properties choose JACK) and the logs. With
# --screenshot, a picture of the window is taken before it is closed (the manual's).
source "$(dirname "$0")/../preamble.sh"

screenshot=""
if [ "${1:-}" = "--screenshot" ] && [ $# -ge 2 ]; then
    screenshot=$(realpath "$2")
    shift 2
fi
if [ $# -ne 2 ]; then
    echo "usage: $0 [--screenshot FILE.png] PROGRAM WORK_DIR" >&2
    exit 2
fi
program=$1
work=$2
mkdir -p "$work/home/.config" "$work/data"

if [ -z "${DISPLAY_FOR_CHECK:-}" ]; then
    # The X server lives as long as this script's second run, inside it.
    args=("$@")
    [ -z "$screenshot" ] || args=(--screenshot "$screenshot" "$@")
    exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" env DISPLAY_FOR_CHECK=1 "$0" "${args[@]}"
fi

fail() {
    echo "standalone: $*" >&2
    for log in "$work"/*.log; do
        echo "--- $(basename "$log")" >&2
        tail -n 30 "$log" >&2
    done
    exit 1
}
wait_for() { # SECONDS COMMAND...
    local until=$((SECONDS + $1))
    shift
    until "$@"; do
        [ $SECONDS -lt $until ] || return 1
        sleep 0.2
    done
}

openbox >"$work/openbox.log" 2>&1 &
wm=$!
server=vesk-package-check-$$
export JACK_DEFAULT_SERVER=$server JACK_NO_START_SERVER=1 JACK_NO_AUDIO_RESERVATION=1
jackd -n "$server" --no-realtime -d dummy -r 48000 -p 256 >"$work/jackd.log" 2>&1 &
jackd=$!
vesk=""
cleanup() {
    # The program first, then the JACK server it is a client of, then the window manager.
    [ -z "$vesk" ] || kill "$vesk" 2>/dev/null || true
    [ -z "$vesk" ] || wait "$vesk" 2>/dev/null || true
    kill "$jackd" 2>/dev/null || true
    wait "$jackd" 2>/dev/null || true
    kill "$wm" 2>/dev/null || true
    wait "$wm" 2>/dev/null || true
}
trap cleanup EXIT
# Up means its driver's ports are there: a client that comes earlier finds a sound card without
# channels.
server_up() { [ "$(jack_lsp 2>/dev/null | grep -cE '^system:(capture|playback)_[12]$')" -eq 4 ]; }
wait_for 20 server_up || fail "the JACK server did not start"

cat >"$work/home/.config/VESK.settings" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES>
  <VALUE name="shouldMuteInput" val="0"/>
  <VALUE name="audioSetup">
    <DEVICESETUP deviceType="JACK" audioOutputDeviceName="system" audioInputDeviceName="system"
                 audioDeviceRate="48000.0" audioDeviceBufferSize="256"/>
  </VALUE>
</PROPERTIES>
EOF

started=$(date +%s%N)
HOME=$work/home VESK_DATA_DIR=$work/data "$program" >"$work/vesk.log" 2>&1 &
vesk=$!

connected_ports() { jack_lsp -c 2>/dev/null | awk '/^VESK:/ {port=$1; next} /^ / && port {print port} /^[^ ]/ {port=""}' | sort -u; }
four_connected() { [ "$(connected_ports | grep -cE '^VESK:(in|out)_[12]$')" -eq 4 ]; }
wait_for 60 four_connected || fail "its JACK ports did not appear connected: $(jack_lsp -c 2>&1 | tr '\n' ' ')"
# The framework names its window in UTF-8 only, which xdotool reads and wmctrl does not.
window_mapped() { xdotool search --onlyvisible --name '^VESK$' >/dev/null 2>&1; }
wait_for 30 window_mapped || fail "no window titled VESK"
window=$(xdotool search --onlyvisible --name '^VESK$' | awk 'NR == 1')
geometry=$(xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
echo "standalone: window $geometry, JACK ports $(connected_ports | tr '\n' ' ')$(((($(date +%s%N) - started) / 1000000))) ms after the start"

if [ -n "$screenshot" ]; then
    sleep 1 # its first frames
    xwd -silent -id "$window" | xwdtopnm 2>/dev/null | pnmtopng >"$screenshot"
fi

# The window's close button, through the window manager.
wmctrl -i -c "$window"
status=0
wait_for 30 bash -c "! kill -0 $vesk 2>/dev/null" || fail "it did not end after its window was closed"
wait "$vesk" || status=$?
vesk=""
[ "$status" -eq 0 ] || fail "it ended with exit code $status"
if grep -q "JUCE Assertion failure" "$work/vesk.log"; then
    fail "the framework asserted: $(grep -m 3 "JUCE Assertion failure" "$work/vesk.log")"
fi
[ -s "$work/home/.config/VESK.settings" ] || fail "it left no properties file"
echo "standalone: closed with exit code 0"
