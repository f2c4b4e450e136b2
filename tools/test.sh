#!/usr/bin/env bash
# Builds everything and runs the whole test suite through ctest.
#   VESK_BUILD_DIR  build folder (default: build)
#   VESK_JOBS       parallel jobs (default: all cores)
# Arguments go to the configure step, e.g. -DVESK_JUCE_SOURCE_DIR=DIR to build against that JUCE.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${VESK_BUILD_DIR:-$root/build}
jobs=${VESK_JOBS:-$(nproc)}

"$root/tools/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVESK_LOG_ASSERTIONS=ON "$@"
cmake --graphviz="$build/layers.dot" "$build" >/dev/null
cmake -DGRAPH="$build/layers.dot" -DLAYERS="$build/layers.txt" -P "$root/tools/CheckLayers.cmake"
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure -j "$jobs"
