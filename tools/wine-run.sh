#!/usr/bin/env bash
# Runs a Windows program of the build under Wine, quietly, in a private prefix:
#   tools/wine-run.sh --prefix DIR PROGRAM.exe [ARGS...]
# The prefix is created and set up on first use (once, also when several tests start at once).
# The program's exit code is this script's; its output is passed on when it has ended.
source "$(dirname "$0")/preamble.sh"

if [ "${1:-}" != "--prefix" ] || [ $# -lt 3 ]; then
    echo "usage: $0 --prefix DIR PROGRAM.exe [ARGS...]" >&2
    exit 2
fi
export WINEPREFIX=$2
shift 2

export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installer dialogs: nothing here needs .NET or a browser engine.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

ready=$WINEPREFIX/.vesk-prefix-ready
mkdir -p "$(dirname "$WINEPREFIX")"
(
    flock 9
    if [ ! -f "$ready" ]; then
        wineboot --init >/dev/null 2>&1 9>&-
        # Windows on an X server without a window manager: Wine waits for one to acknowledge
        # every window it closes (2 s each) unless they are its own, and a crash must end the
        # program rather than wait for someone to close a dialog.
        wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 9>&-
        wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1 9>&-
        wineserver --wait
        touch "$ready"
    fi
    # One Wine server for a run of programs, kept for 15 s after the last one ends (a cold start
    # costs seconds per program). Its own processes are started here, quietly: started by the
    # program they would hold on to its output, and a caller waiting for that (ctest) would wait
    # until the server ends.
    # Neither may keep the lock (fd 9) either.
    if wineserver -p15 </dev/null >/dev/null 2>&1 9>&-; then
        wine cmd /c exit </dev/null >/dev/null 2>&1 9>&- || true
    fi
) 9>"$WINEPREFIX.lock"

# The program's output passes through files: Wine's desktop process, started along with the
# program's first window, inherits it and lives on for a second after the program, and whoever
# reads a pipe from here (ctest) would wait for it too.
output=$(mktemp)
errors=$(mktemp)
trap 'rm -f "$output" "$errors"' EXIT
status=0
wine "$@" >"$output" 2>"$errors" || status=$?
cat "$output"
cat "$errors" >&2
exit "$status"
