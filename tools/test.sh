#!/usr/bin/env bash
# Builds everything and runs the whole test suite through ctest. Installs nothing: when a package
# the build or the tests need is missing it says which and stops (tools/install-deps.sh installs
# them; .ci/run does so first).
#   VESK_BUILD_DIR  build folder (default: build)
#   VESK_JOBS       parallel jobs (default: all cores)
# Arguments go to the configure step, e.g. -DVESK_JUCE_SOURCE_DIR=DIR to build against that JUCE.
source "$(dirname "$0")/preamble.sh"
build=${VESK_BUILD_DIR:-$root/build}

if ! "$root/tools/install-deps.sh" --check; then
    echo "test: tools/install-deps.sh installs them (with sudo when not root)" >&2
    exit 1
fi
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVESK_LOG_ASSERTIONS=ON "$@"
cmake --graphviz="$build/layers.dot" "$build" >/dev/null
cmake -DGRAPH="$build/layers.dot" -DLAYERS="$build/layers.txt" -P "$root/tools/CheckLayers.cmake"
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure -j "$jobs"
