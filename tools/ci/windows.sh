#!/usr/bin/env bash
# CI leg: VESK for 64-bit Windows, cross-built from scratch with MinGW-w64 on the upstream JUCE
# 7.0.5 tree, then under Wine (a prefix of the build's own, Xvfb): the portable tests, the checks
# of the program's and the plug-in's files, Steinberg's validator plain and extended on the VST3,
# and the standalone's window at the editor's size, closed cleanly. Without the JUCE 7 tree
# (../shared/juce7 from the project root, or VESK_JUCE7_DIR) the leg cannot run: it fails,
# unless VESK_ALLOW_SKIP=1 (tools/preamble.sh).
#   $1  build folder (default: build-windows-ci)
source "$(dirname "$0")/../preamble.sh"
build=${1:-$root/build-windows-ci}
juce=${VESK_JUCE7_DIR:-$shared/juce7}

if [ ! -f "$juce/modules/juce_core/juce_core.h" ]; then
    cannot_run "windows, JUCE 7" "no JUCE 7 tree at $juce, so nothing was built or tested for Windows" || exit
    exit 0
fi

rm -rf "$build"
VESK_BUILD_DIR="$build" "$root/tools/test-windows.sh"
"$root/tools/ci/validator-results.sh" "$build" Windows
