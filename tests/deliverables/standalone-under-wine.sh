#!/usr/bin/env bash
# The Windows standalone program as a user starts it, under Wine on a private X server:
#   1. with no machine settings yet: its window appears at the editor's size, the settings folder
#      Morv\Vesk is made in the user's roaming application-data folder, and the window closes
#      cleanly (exit code 0, its state saved in its properties file);
#   2. with a settings file there that says scale 0.75: the window comes up at 0.75 of that size.
# A picture of the first window is kept in OUT/standalone-under-wine.png.
#   standalone-under-wine.sh WINE_RUN PREFIX VESK.exe CLOSE-WINDOW.exe OUT
set -euo pipefail

wine_run=$1
prefix=$2
program=$3
close_window=$4
out=$5
mkdir -p "$out"

wine() { "$wine_run" --prefix "$prefix" "$@"; }

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

# The editor is 960 x 640 design units times the scale; the framework's window adds a 1-pixel
# border all round, its 26-pixel title bar and, while the audio input is muted (the default), its
# 30-pixel notice about it.
frame_width=2
frame_height=$((1 + 26 + 30 + 1))

# A private X server: it picks a free display itself and writes its number once it is ready.
rm -f "$out/display"
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$out/display" >"$out/xvfb.log" 2>&1 &
xvfb=$!
vesk=
# Wine's desktop lives on the display of the server's first program: this test runs alone and
# starts the prefix's server afresh on its own display, and ends it (with anything left running)
# before that display goes.
stop_wine() {
    WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
    WINEPREFIX=$prefix wineserver -w 2>/dev/null || true
}
cleanup() {
    stop_wine
    kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 1 100); do
    [ -s "$out/display" ] && break
    sleep 0.1
done
[ -s "$out/display" ] || fail "Xvfb did not start (see $out/xvfb.log)"
export DISPLAY=:$(head -n 1 "$out/display")
stop_wine

# Where the program keeps its files, as Wine's shell reports the folder.
appdata_windows=$(wine cmd /c 'echo %APPDATA%' | tr -d '\r')
appdata=$(wine winepath -u "$appdata_windows" | tr -d '\r')
[ -d "$appdata" ] || fail "no roaming application-data folder ($appdata_windows -> $appdata)"
settings_dir="$appdata/Morv/Vesk"
properties="$appdata/VESK/VESK.settings"
rm -rf "$appdata/Morv" "$appdata/VESK"

# The size of the window, as WIDTHxHEIGHT.
size_of() {
    local geometry
    geometry=$(xwininfo -id "$1")
    echo "$(sed -n 's/^ *Width: //p' <<<"$geometry")x$(sed -n 's/^ *Height: //p' <<<"$geometry")"
}

# Starts the program and waits for its window ($window) to be on screen; $size is its size then.
start() {
    wine "$program" >"$out/standalone-$1.log" 2>&1 &
    vesk=$!
    for _ in $(seq 1 600); do
        # The first window on screen with the title VESK (Wine makes some hidden ones as well).
        window=$(xdotool search --onlyvisible --name '^VESK$' 2>/dev/null | head -n 1 || true)
        if [ -n "$window" ]; then
            size=$(size_of "$window")
            return 0
        fi
        kill -0 "$vesk" 2>/dev/null || fail "the program ended before its window appeared (see $out/standalone-$1.log)"
        sleep 0.1
    done
    fail "no window named VESK within 60 s"
}

# Closes the window as its user does (close box, Alt+F4: the window's close command) and waits
# for the program to end.
quit() {
    wine "$close_window" VESK || fail "could not close the window"
    for _ in $(seq 1 300); do
        if ! kill -0 "$vesk" 2>/dev/null; then
            local code=0
            wait "$vesk" || code=$?
            vesk=
            [ "$code" -eq 0 ] || fail "the program exited with code $code"
            return 0
        fi
        sleep 0.1
    done
    fail "the program did not quit within 30 s of closing its window"
}

# The window's size when it appeared and a second later (when it has painted) must both be the
# editor's at this scale, plus the frame.
expect_size() {
    local expected
    expected=$(awk -v s="$1" -v fw="$frame_width" -v fh="$frame_height" \
        'BEGIN { printf "%dx%d", 960 * s + fw, 640 * s + fh }')
    sleep 1
    local settled
    settled=$(size_of "$window")
    echo "window at scale $1: $size, then $settled (expected $expected)"
    [ "$size" = "$expected" ] && [ "$settled" = "$expected" ] || fail "the window is not $expected"
}

# 1. First start: defaults.
start defaults
expect_size 1
[ -d "$settings_dir" ] || fail "no settings folder at $settings_dir"
echo "settings folder: $appdata_windows\\Morv\\Vesk"
if command -v xwd >/dev/null && command -v xwdtopnm >/dev/null && command -v pnmtopng >/dev/null; then
    xwd -silent -id "$window" | xwdtopnm 2>/dev/null | pnmtopng >"$out/standalone-under-wine.png"
    echo "picture: $out/standalone-under-wine.png"
else
    echo "no picture: xwd, xwdtopnm and pnmtopng are needed (x11-apps, netpbm)"
fi
quit
grep -q 'name="filterState"' "$properties" || fail "no saved state in $properties after quitting"
echo "closed cleanly; state saved in $properties"

# 2. The machine settings of every instance: the window follows the saved scale.
printf '<?xml version="1.0" encoding="UTF-8"?>\r\n\r\n<VESKSETTINGS uiScale="0.75" showTooltips="1"/>\r\n' \
    >"$settings_dir/settings.xml"
start scaled
expect_size 0.75
quit
echo "closed cleanly"
