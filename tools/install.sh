#!/usr/bin/env bash
# Builds VESK (Release) and installs it for the current user, or removes it again:
#   ~/.vst3/VESK.vst3                                 the VST3 plug-in, where Linux VST3 hosts look
#   ~/.lv2/VESK.lv2                                   the LV2 plug-in, where LV2 hosts look
#   ~/.clap/VESK.clap                                 the CLAP plug-in (when the build made one)
#   ~/.local/bin/VESK                                 the standalone program
#   ~/.local/share/applications/vesk.desktop          its entry in the desktop's menu, and its icon
# The same as the Linux tarball's install.sh (deliverables/linux/install.sh), from a build folder.
# Usage: tools/install.sh [--no-build] [BUILD_DIR]
#        tools/install.sh --uninstall
#   BUILD_DIR    build folder (default: $VESK_BUILD_DIR, else build-release)
#   --no-build   install what BUILD_DIR already holds
#   --uninstall  remove exactly what an install put there; presets and settings stay
#   VESK_JOBS    parallel build jobs (default: all cores)
source "$(dirname "$0")/preamble.sh"
if [ "${1:-}" = "--uninstall" ]; then
    exec "$root/deliverables/linux/install.sh" --uninstall
fi

build_first=1
if [ "${1:-}" = "--no-build" ]; then
    build_first=0
    shift
fi
build=${1:-${VESK_BUILD_DIR:-$root/build-release}}

if [ "$build_first" -eq 1 ]; then
    "$root/tools/install-deps.sh"
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release
    targets=(VESK_All vesk-icon)
    if grep -q '^VESK_CLAP_BUILT:INTERNAL=ON$' "$build/CMakeCache.txt"; then
        targets+=(VESK_CLAP)
    fi
    cmake --build "$build" -j "${VESK_JOBS:-$(nproc)}" --target "${targets[@]}"
fi

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
if ! "$root/tools/packaging/linux-folder.sh" "$build" "$folder/vesk"; then
    echo "install: run without --no-build to build first" >&2
    exit 1
fi
"$folder/vesk/install.sh"
if [ ! -f "$folder/vesk/VESK.clap" ]; then
    echo "install: no CLAP plug-in in $build (the build had no clap-juce-extensions tree)"
fi
