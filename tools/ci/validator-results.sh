#!/usr/bin/env bash
# Prints the "Result:" lines of the validator runs that ctest made in a build folder.
#   tools/ci/validator-results.sh BUILD PLATFORM
set -euo pipefail
build=$1
platform=$2

for name in vst3-validator vst3-validator-extended; do
    log=$build/$name.log
    if [ -f "$log" ]; then
        echo "$platform $name: $(tr -d '\r' <"$log" | grep -m 1 '^Result:' || echo 'no Result line')"
    else
        echo "$platform $name: skipped, no validator (see the test's output)"
    fi
done
