#!/usr/bin/env bash
# Sets up, builds, and runs VESK on an example: a short plucked phrase is rendered through the
# delay into out/. With a display, the standalone program starts as well. Only what the demo
# needs is built: the renderer, the example writer and the standalone program.
#   VESK_BUILD_DIR  build folder (default: build)
#   VESK_JOBS       parallel build jobs (default: all cores)
source "$(dirname "$0")/preamble.sh"
build=${VESK_BUILD_DIR:-$root/build}
out=$root/out

"$root/tools/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" -j "$jobs" --target vesk-render vesk-example VESK_Standalone

mkdir -p "$out"
"$build/bin/vesk-example" "$out/example.wav"
"$build/bin/vesk-render" "$out/example.wav" "$out/example-vesk.wav" \
    --set time=1/8D --set feedback=55 --set pingpong=1 --set mod=25 --set drive=30 --json
echo "dry:  $out/example.wav"
echo "vesk: $out/example-vesk.wav"

standalone=$(find "$build/deliverables" -path '*Standalone/VESK' -type f | head -n 1)
if [ -n "${DISPLAY:-}" ] && [ -n "$standalone" ]; then
    echo "starting the standalone program: $standalone"
    exec "$standalone"
fi
