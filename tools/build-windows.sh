#!/usr/bin/env bash
# Builds VESK for 64-bit Windows on this Debian machine: the VST3 plug-in, the standalone
# program and the CLAP plug-in (when the clap-juce-extensions tree is there), cross-compiled with MinGW-w64 against the upstream JUCE 7 tree (Debian's JUCE package
# lacks the image and zlib code a Windows build compiles in). Installs the packages it needs.
#   tools/build-windows.sh [--all]
# --all builds the tests too, and the framework then reports its assertions (the tests turn them
# into failures), as the Linux test build does; tools/test-windows.sh runs them.
#   VESK_BUILD_DIR   build folder (default: build-windows)
#   VESK_JOBS        parallel jobs (default: all cores)
#   VESK_JUCE7_DIR   the JUCE 7 tree (default: ../shared/juce7 beside the project)
source "$(dirname "$0")/preamble.sh"
build=${VESK_BUILD_DIR:-$root/build-windows}
juce=${VESK_JUCE7_DIR:-$shared/juce7}

targets=(--target VESK_VST3 VESK_Standalone)
assertions=OFF
if [ "${1:-}" = "--all" ]; then
    targets=()
    assertions=ON
elif [ $# -gt 0 ]; then
    echo "usage: $0 [--all]" >&2
    exit 2
fi

if [ ! -f "$juce/modules/juce_core/juce_core.h" ]; then
    echo "build-windows: no JUCE tree at $juce (set VESK_JUCE7_DIR)" >&2
    exit 1
fi

# The compilers (the -posix flavour: std::thread), the build, and GoogleTest's sources for the tests.
"$root/tools/apt-install.sh" cmake make g++ g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix googletest

# Configuring builds the framework's helper juceaide for this machine first.
CMAKE_BUILD_PARALLEL_LEVEL=$jobs cmake -S "$root" -B "$build" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/windows-x64-mingw.cmake" \
    -DVESK_JUCE_SOURCE_DIR="$(cd "$juce" && pwd)" \
    -DCMAKE_BUILD_TYPE=Release -DVESK_LOG_ASSERTIONS=$assertions -DVESK_BUILD_BENCHMARKS=OFF
if [ ${#targets[@]} -gt 0 ] && grep -q '^VESK_CLAP_BUILT:INTERNAL=ON$' "$build/CMakeCache.txt"; then
    targets+=(VESK_CLAP)
fi
cmake --build "$build" -j "$jobs" "${targets[@]}"

artefacts=$build/deliverables/VESK_artefacts/Release
echo
echo "VST3 plug-in:       $artefacts/VST3/VESK.vst3"
echo "standalone program: $artefacts/Standalone/VESK.exe"
if [ -f "$artefacts/CLAP/VESK.clap" ]; then
    echo "CLAP plug-in:       $artefacts/CLAP/VESK.clap"
fi
