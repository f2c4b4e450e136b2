#!/usr/bin/env bash
# Builds VESK (Release) and installs it for the current user:
#   ~/.vst3/VESK.vst3                                 the VST3 plug-in, where Linux VST3 hosts look
#   ~/.lv2/VESK.lv2                                   the LV2 plug-in, where LV2 hosts look
#   ~/.clap/VESK.clap                                 the CLAP plug-in, where CLAP hosts look (when
#                                                     the build made one)
#   ~/.local/bin/VESK                                 the standalone program
#   ~/.local/share/applications/vesk.desktop          its entry in the desktop's menu
# Usage: tools/install.sh [--no-build] [BUILD_DIR]
#   BUILD_DIR   build folder (default: $VESK_BUILD_DIR, else build-release)
#   --no-build  install what BUILD_DIR already holds
#   VESK_JOBS   parallel build jobs (default: all cores)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build_first=1
if [ "${1:-}" = "--no-build" ]; then
    build_first=0
    shift
fi
build=${1:-${VESK_BUILD_DIR:-$root/build-release}}

if [ "$build_first" -eq 1 ]; then
    "$root/tools/install-deps.sh"
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release
    targets=(VESK_VST3 VESK_LV2 VESK_Standalone)
    if grep -q '^VESK_CLAP_BUILT:INTERNAL=ON$' "$build/CMakeCache.txt"; then
        targets+=(VESK_CLAP)
    fi
    cmake --build "$build" -j "${VESK_JOBS:-$(nproc)}" --target "${targets[@]}"
fi

config=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt" 2>/dev/null || true)
artefacts="$build/deliverables/VESK_artefacts/${config:-Release}"
bundle="$artefacts/VST3/VESK.vst3"
lv2_bundle="$artefacts/LV2/VESK.lv2"
program="$artefacts/Standalone/VESK"
if [ ! -f "$bundle/Contents/x86_64-linux/VESK.so" ] || [ ! -f "$lv2_bundle/libVESK.so" ] ||
    [ ! -f "$lv2_bundle/manifest.ttl" ] || [ ! -x "$program" ]; then
    echo "install: no built VESK in $artefacts (run without --no-build)" >&2
    exit 1
fi

clap_file="$artefacts/CLAP/VESK.clap"

vst3_dir="$HOME/.vst3"
lv2_dir="$HOME/.lv2"
bin_dir="$HOME/.local/bin"
apps_dir="${XDG_DATA_HOME:-$HOME/.local/share}/applications"
mkdir -p "$vst3_dir" "$lv2_dir" "$bin_dir" "$apps_dir"

# A host may hold the old module open: put the new bundle beside it, then swap.
swap_in() {
    rm -rf "$2.new"
    cp -R "$1" "$2.new"
    rm -rf "$2"
    mv "$2.new" "$2"
}
swap_in "$bundle" "$vst3_dir/VESK.vst3"
swap_in "$lv2_bundle" "$lv2_dir/VESK.lv2"
if [ -f "$clap_file" ]; then
    mkdir -p "$HOME/.clap"
    swap_in "$clap_file" "$HOME/.clap/VESK.clap"
fi

install -m 755 "$program" "$bin_dir/VESK.new"
mv -f "$bin_dir/VESK.new" "$bin_dir/VESK"

cat > "$apps_dir/vesk.desktop" <<EOF
[Desktop Entry]
Type=Application
Name=VESK
GenericName=Tape Delay
Comment=Stereo tape-delay effect for a sound card's input
Exec=$bin_dir/VESK
Terminal=false
Categories=AudioVideo;Audio;
EOF
command -v update-desktop-database > /dev/null && update-desktop-database -q "$apps_dir" || true

echo "install: plug-in   $vst3_dir/VESK.vst3"
echo "install: plug-in   $lv2_dir/VESK.lv2"
if [ -f "$clap_file" ]; then
    echo "install: plug-in   $HOME/.clap/VESK.clap"
else
    echo "install: no CLAP plug-in in $artefacts (the build had no clap-juce-extensions tree)"
fi
echo "install: program   $bin_dir/VESK"
echo "install: menu      $apps_dir/vesk.desktop"
case ":$PATH:" in
    *":$bin_dir:"*) ;;
    *) echo "install: $bin_dir is not on your PATH; start the program as $bin_dir/VESK" ;;
esac
