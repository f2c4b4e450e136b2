#!/usr/bin/env bash
# Prints the "Result:" lines of the validator runs that ctest made in a build folder. A run that
# left no report could not run (no validator): that fails, unless VESK_ALLOW_SKIP=1
# (tools/preamble.sh).
#   tools/ci/validator-results.sh BUILD PLATFORM
source "$(dirname "$0")/../preamble.sh"
build=$1
platform=$2

status=0
for name in vst3-validator vst3-validator-extended; do
    log=$build/$name.log
    if [ -f "$log" ]; then
        echo "$platform $name: $(tr -d '\r' <"$log" | grep -m 1 '^Result:' || echo 'no Result line')"
    else
        cannot_run "$platform $name" "no validator, see the test's output" || status=$?
    fi
done
exit $status
