#!/usr/bin/env bash
# Builds the Windows deliverables and tests (tools/build-windows.sh --all) and runs the tests under
# Wine, in the build's own prefix, on a private X server; Wine and the X tools are installed first.
#   VESK_BUILD_DIR, VESK_JOBS, VESK_JUCE7_DIR  as for tools/build-windows.sh
source "$(dirname "$0")/preamble.sh"
build=${VESK_BUILD_DIR:-$root/build-windows}

# Wine; X servers and the tools that find, picture and measure a window on them.
"$root/tools/apt-install.sh" wine wine64 xvfb xauth x11-utils x11-apps xdotool netpbm

VESK_BUILD_DIR=$build VESK_JOBS=$jobs "$root/tools/build-windows.sh" --all

# The Wine server the tests shared is ended before its display goes.
xvfb-run -a -s "-screen 0 1600x1200x24 -nolisten tcp" bash -c '
    status=0
    ctest --test-dir "$1" --output-on-failure -j "$2" || status=$?
    WINEPREFIX="$1/wine-prefix" wineserver -k 2>/dev/null || true
    exit $status' run-tests "$build" "$jobs"
