#!/usr/bin/env bash
# CI leg: a fresh Release build on Debian's JUCE 7.0.5 and the whole test suite, with the
# VST3 validator's results.
#   $1  build folder (default: build-ci)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build-ci}

rm -rf "$build"
VESK_BUILD_DIR="$build" "$root/tools/test.sh"
"$root/tools/ci/validator-results.sh" "$build" Linux
