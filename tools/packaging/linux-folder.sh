#!/usr/bin/env bash
# Lays out VESK for Linux in one folder from a build: the three plug-ins, the program, its menu
# entry and icons, and the install.sh / uninstall.sh for the home folder. The tarball is this
# folder; tools/install.sh installs from it.
#   tools/packaging/linux-folder.sh [--strip] BUILD_DIR OUTPUT_DIR
#   --strip  strips the libraries and the program of their symbol tables, as a release ships them
source "$(dirname "$0")/../preamble.sh"
source "$root/tools/packaging/project.sh"
strip_binaries=0
if [ "${1:-}" = "--strip" ]; then
    strip_binaries=1
    shift
fi
if [ $# -ne 2 ]; then
    echo "usage: $0 [--strip] BUILD_DIR OUTPUT_DIR" >&2
    exit 2
fi
build=$1
out=$2

config=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt" 2>/dev/null || true)
artefacts="$build/deliverables/VESK_artefacts/${config:-Release}"
if [ ! -f "$artefacts/VST3/VESK.vst3/Contents/x86_64-linux/VESK.so" ] || [ ! -f "$artefacts/LV2/VESK.lv2/manifest.ttl" ] ||
    [ ! -x "$artefacts/Standalone/VESK" ] || [ ! -x "$build/bin/vesk-icon" ]; then
    echo "linux-folder: $build holds no built VESK (the VST3, LV2 and standalone targets and vesk-icon)" >&2
    exit 1
fi

built_version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
if [ "$built_version" != "$(vesk_version)" ]; then
    echo "linux-folder: $build is a build of version $built_version, the sources are $(vesk_version): configure it again" >&2
    exit 1
fi

rm -rf "$out"
mkdir -p "$out"
cp -R "$artefacts/VST3/VESK.vst3" "$artefacts/LV2/VESK.lv2" "$artefacts/Standalone/VESK" "$out/"
if [ -f "$artefacts/CLAP/VESK.clap" ]; then
    cp "$artefacts/CLAP/VESK.clap" "$out/"
fi
"$build/bin/vesk-icon" "$out/icons" >/dev/null
rm -f "$out/icons/vesk.ico" "$out/icons/installer.bmp"
cp "$root/deliverables/linux/install.sh" "$root/deliverables/linux/uninstall.sh" \
    "$root/deliverables/linux/vesk.desktop" "$out/"
vesk_fill "$root/deliverables/linux/README.txt" "$out/README.txt"

if [ "$strip_binaries" -eq 1 ]; then
    # The compiler's notes go too: they only say which compiler built it.
    find "$out" -type f \( -name '*.so' -o -name '*.clap' \) -exec strip --strip-unneeded -R .comment -R .note {} +
    strip -R .comment -R .note "$out/VESK"
fi
