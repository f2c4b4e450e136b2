#!/usr/bin/env bash
# CI leg: a fresh Release build on Debian's JUCE 7.0.5 and the whole test suite, with the
# VST3 validator's results. A build without the CLAP plug-in (no clap-juce-extensions tree) or
# without the validator could not run all of it: that fails, unless VESK_ALLOW_SKIP=1
# (tools/preamble.sh).
#   $1  build folder (default: build-ci)
source "$(dirname "$0")/../preamble.sh"
build=${1:-$root/build-ci}

rm -rf "$build"
VESK_BUILD_DIR="$build" "$root/tools/test.sh"
status=0
if ! grep -q '^VESK_CLAP_BUILT:INTERNAL=ON$' "$build/CMakeCache.txt"; then
    cannot_run "linux, JUCE 7: VESK.clap and its tests" "no clap-juce-extensions tree, see the configure step" ||
        status=$?
fi
"$root/tools/ci/validator-results.sh" "$build" Linux || status=$?
exit $status
