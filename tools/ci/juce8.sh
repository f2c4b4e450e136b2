#!/usr/bin/env bash
# CI leg: a fresh Release build against the JUCE 8 source tree beside the project
# (../shared/juce8 from the project root, or VESK_JUCE8_DIR) and the whole test suite on it.
# Benchmarks are left out: no test runs them. Without the tree the leg cannot run: it fails,
# unless VESK_ALLOW_SKIP=1 (tools/preamble.sh).
#   $1  build folder (default: build-ci-juce8)
source "$(dirname "$0")/../preamble.sh"
build=${1:-$root/build-ci-juce8}
juce=${VESK_JUCE8_DIR:-$shared/juce8}

if [ ! -d "$juce" ]; then
    cannot_run "linux, JUCE 8" "no JUCE 8 tree at $juce, so nothing was built or tested against JUCE 8" || exit
    exit 0
fi
juce=$(cd "$juce" && pwd)

rm -rf "$build"
# Configuring builds the framework's juceaide helper first; without this it compiles on one core.
export CMAKE_BUILD_PARALLEL_LEVEL=$jobs
VESK_BUILD_DIR="$build" "$root/tools/test.sh" -DVESK_JUCE_SOURCE_DIR="$juce" -DVESK_BUILD_BENCHMARKS=OFF
"$root/tools/ci/validator-results.sh" "$build" "linux, JUCE 8"
