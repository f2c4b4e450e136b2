#!/usr/bin/env bash
# Sets up, builds, and runs VESK on an example: a short plucked phrase is rendered through the
# delay into out/. With a display, the standalone program starts as well.
#   VESK_BUILD_DIR  build folder (default: build)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${VESK_BUILD_DIR:-$root/build}
out=$root/out

"$root/tools/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" -j "$(nproc)"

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
