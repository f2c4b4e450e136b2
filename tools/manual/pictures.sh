#!/usr/bin/env bash
# Makes every picture of the user's manual (docs/manual/*.png) from a build: the editor and its
# parts with vesk-snapshot, the logo menu and the standalone program's window on a private X
# server. Run it again whenever what the manual shows changes; nothing in docs/manual is drawn by hand.
#   tools/manual/pictures.sh [BUILD_DIR]     (default: $VESK_BUILD_DIR, else build)
source "$(dirname "$0")/../preamble.sh"
build=${1:-${VESK_BUILD_DIR:-$root/build}}
snapshot=$build/bin/vesk-snapshot
program=$build/deliverables/VESK_artefacts/Release/Standalone/VESK
out=$root/docs/manual
if [ ! -x "$snapshot" ] || [ ! -x "$program" ]; then
    echo "pictures: $build holds no vesk-snapshot or standalone program (build them first)" >&2
    exit 1
fi
"$root/tools/apt-install.sh" xvfb xauth x11-utils x11-apps xdotool openbox wmctrl jackd2 netpbm
mkdir -p "$out"

# The editor at work: a phrase was just played (the echo train, the glow, the meters), ping-pong on.
busy=(--set feedback=70 --set pingpong=1 --set mix=45 --set drive=30 --set mod=20 --set offset=10
    --peaks 0.6,0.5,0.7,0.62 --onset 0:0.8 --ticks 22 --bpm 120)
"$snapshot" "$out/editor.png" "${busy[@]}"
"$snapshot" "$out/echo-display.png" --area screen "${busy[@]}"
"$snapshot" "$out/meters.png" --area top "${busy[@]}"
"$snapshot" "$out/controls.png" --area controls "${busy[@]}"
# The TAPE diagram: the two channels apart (OFFSET), and ping-pong taking turns.
"$snapshot" "$out/tape-offset.png" --area tape --set feedback=60 --set offset=35 --bpm 120
"$snapshot" "$out/tape-pingpong.png" --area tape --set feedback=60 --set pingpong=1 --bpm 120
# The FILTER curve: wide open, and a narrow telephone band.
"$snapshot" "$out/filter-open.png" --area filter --set lowcut=20 --set highcut=20000
"$snapshot" "$out/filter-narrow.png" --area filter --set lowcut=600 --set highcut=2500
# Free time: SYNC off, the TIME knob in milliseconds.
"$snapshot" "$out/free-time.png" --area controls --set sync=0 --set timems=480
# VESK's own tempo, tapped: the tempo line says TAP.
"$snapshot" "$out/tempo-tap.png" --area screen --own-tempo tap=96
# The program's line while it has no audio.
"$snapshot" "$out/standalone-no-audio.png" --audio-problem "No audio: the JACK server is not running"
# The preset bar and the A/B compare, with a factory preset loaded and changed.
"$snapshot" "$out/presets.png" --area top --preset "Dub Echo" --set feedback=80
"$snapshot" "$out/settings.png" --panel settings
"$snapshot" "$out/about.png" --panel about

# What needs windows: the menus, a typed value, and the program in its frame on a JACK server.
xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash -c '
    set -euo pipefail
    "$1" "$2/logo-menu.png" --menu --hq-saturation
    "$1" "$2/preset-menu.png" --preset-menu
    "$1" "$2/knob-menu.png" --control-menu feedback
    "$1" "$2/typed-value.png" --area controls --entry feedback --entry-text "55 %"
' pictures "$snapshot" "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$root/tools/packaging/check-standalone.sh" --screenshot "$out/standalone.png" "$program" "$work" >/dev/null

ls -1 "$out"
