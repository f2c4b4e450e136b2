#!/usr/bin/env bash
# Makes the Windows installer VESK-VERSION-win64-setup.exe (NSIS) and the zip VESK-VERSION-win64.zip
# of the same files from a Windows build (tools/build-windows.sh) and a folder with the icon and the
# installer's picture (vesk.ico, installer.bmp: vesk-icon) and the user's manual (manual.html:
# tools/manual/render.sh).
#   tools/packaging/windows-packages.sh WINDOWS_BUILD_DIR EXTRAS_DIR OUTPUT_DIR
source "$(dirname "$0")/../preamble.sh"
source "$root/tools/packaging/project.sh"
if [ $# -ne 3 ]; then
    echo "usage: $0 WINDOWS_BUILD_DIR EXTRAS_DIR OUTPUT_DIR" >&2
    exit 2
fi
build=$1
extras=$2
mkdir -p "$3"
out=$(cd "$3" && pwd)
version=$(vesk_version)

artefacts=$build/deliverables/VESK_artefacts/Release
if [ ! -f "$artefacts/VST3/VESK.vst3/Contents/x86_64-win/VESK.vst3" ] || [ ! -f "$artefacts/Standalone/VESK.exe" ]; then
    echo "windows-packages: $build holds no Windows build of VESK (tools/build-windows.sh)" >&2
    exit 1
fi
built_version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
if [ "$built_version" != "$version" ]; then
    echo "windows-packages: $build is a build of version $built_version, the sources are $version: configure it again" >&2
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
name=VESK-$version-win64
files=$work/$name
mkdir -p "$files"
cp -R "$artefacts/VST3/VESK.vst3" "$artefacts/Standalone/VESK.exe" "$extras/manual.html" "$files/"
with_clap=()
if [ -f "$artefacts/CLAP/VESK.clap" ]; then
    cp "$artefacts/CLAP/VESK.clap" "$files/"
    with_clap=(-DWITH_CLAP)
fi
# Symbol tables out, as a release ships; the resources and manifests stay.
find "$files" -type f \( -name '*.exe' -o -name '*.vst3' -o -name '*.clap' \) \
    -exec x86_64-w64-mingw32-strip --strip-unneeded {} +
# Text for Notepad: Windows line ends.
for text in LICENSE.txt README.txt; do
    vesk_fill "$root/deliverables/windows/$text" "$work/$text"
    sed 's/$/\r/' "$work/$text" >"$files/$text"
done

# The installer's own files: the icon, its picture, the licence; the zip's read-me is the zip's alone.
setup=$work/setup
mkdir -p "$setup"
cp -R "$files"/. "$setup/"
rm "$setup/README.txt"
cp "$extras/vesk.ico" "$extras/installer.bmp" "$setup/"
size_kb=$(du -sk "$setup" | cut -f1)
makensis -V2 -NOCD -DVERSION="$version" -DSOURCE="$setup" -DOUTFILE="$out/$name-setup.exe" \
    -DREPOSITORY="$(vesk_repository_url)" -DMANUAL="$(vesk_manual_url)" -DSIZE_KB="$size_kb" \
    "${with_clap[@]}" "$root/deliverables/windows/VESK.nsi"

# The zip's files dated as tools/package.sh dates the Linux ones.
if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
    find "$files" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
fi
rm -f "$out/$name.zip"
(cd "$work" && zip -q -r -X "$out/$name.zip" "$name")
echo "$out/$name-setup.exe"
echo "$out/$name.zip"
