# shellcheck shell=bash
# The start every script of tools/ shares. Sourced, never run:
#   source "$(dirname "$0")/preamble.sh"        (tools/ci: "$(dirname "$0")/../preamble.sh")
# Sets strict mode, root (the project's root), jobs (VESK_JOBS, default: all cores) and shared
# (the trees beside the project), and offers cannot_run for a check that cannot run.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck disable=SC2034 # for the scripts that source this
jobs=${VESK_JOBS:-$(nproc)}
# shellcheck disable=SC2034
shared=$root/../shared

# cannot_run WHAT WHY: a check that cannot run fails the run, unless VESK_ALLOW_SKIP=1 says a skip
# is wanted. Either way it is written down for the summary at the end of .ci/run (VESK_SKIP_RECORD).
# Returns 0 when skipping is allowed, and 77 (a skip, to .ci/run) when not.
cannot_run() {
    if [ -n "${VESK_SKIP_RECORD:-}" ]; then
        echo "$1 ($2)" >>"$VESK_SKIP_RECORD"
    fi
    if [ "${VESK_ALLOW_SKIP:-}" = 1 ]; then
        echo "$1: SKIPPED - $2 (VESK_ALLOW_SKIP=1)"
        return 0
    fi
    echo "$1: CANNOT RUN - $2 (set VESK_ALLOW_SKIP=1 to skip it)" >&2
    return 77
}
