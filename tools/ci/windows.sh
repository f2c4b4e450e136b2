#!/usr/bin/env bash
# CI leg: VESK for 64-bit Windows, cross-built from scratch with MinGW-w64 on the upstream JUCE
# 7.0.5 tree, then under Wine (a prefix of the build's own, Xvfb): the portable tests, the checks
# of the program's and the plug-in's files, Steinberg's validator plain and extended on the VST3,
# and the standalone's window at the editor's size, closed cleanly.
#   $1  build folder (default: build-windows-ci)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build-windows-ci}

rm -rf "$build"
VESK_BUILD_DIR="$build" "$root/tools/test-windows.sh"
"$root/tools/ci/validator-results.sh" "$build" Windows
