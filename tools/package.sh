#!/usr/bin/env bash
# Makes every release artefact of VESK, named with the version of the top-level project():
#   dist/vesk_VERSION_amd64.deb                the Debian package (checked with lintian: no errors)
#   dist/vesk-VERSION-linux-x86_64.tar.gz      the plug-ins and the program with install.sh and
#                                              uninstall.sh for the home folder
# Each holds the user's manual as one HTML page (tools/manual/render.sh).
#   dist/VESK-VERSION-win64-setup.exe          the Windows installer (NSIS; /S for a silent install)
#   dist/VESK-VERSION-win64.zip                the same Windows files, to install by hand
# By default it builds what it packs first: a Release build for Linux in build-release and the
# Windows cross build in build-windows (tools/build-windows.sh, which needs the JUCE 7 tree).
# Usage: tools/package.sh [--linux-build DIR] [--windows-build DIR | --no-windows] [--out DIR]
#   --linux-build DIR    pack this Linux build as it is (it must hold the plug-ins, the program and vesk-icon)
#   --windows-build DIR  pack this Windows build as it is
#   --no-windows         make the Linux artefacts only
#   --out DIR            where the artefacts go (default: dist)
#   VESK_JOBS            parallel build jobs (default: all cores)
source "$(dirname "$0")/preamble.sh"
source "$root/tools/packaging/project.sh"

linux_build=""
windows_build=""
windows=1
out=$root/dist
usage() {
    echo "usage: $0 [--linux-build DIR] [--windows-build DIR | --no-windows] [--out DIR]" >&2
    exit 2
}
while [ $# -gt 0 ]; do
    case "$1" in
        --linux-build) [ $# -ge 2 ] || usage; linux_build=$2; shift 2 ;;
        --windows-build) [ $# -ge 2 ] || usage; windows_build=$2; shift 2 ;;
        --no-windows) windows=0; shift ;;
        --out) [ $# -ge 2 ] || usage; out=$2; shift 2 ;;
        *) usage ;;
    esac
done
if [ "$windows" -eq 0 ] && [ -n "$windows_build" ]; then
    usage
fi
version=$(vesk_version)

# The tools that pack and check; the builds install their own.
"$root/tools/apt-install.sh" dpkg-dev lintian desktop-file-utils xz-utils zip nsis binutils-mingw-w64-x86-64 pandoc

if [ -z "$linux_build" ]; then
    linux_build=$root/build-release
    "$root/tools/install-deps.sh"
    cmake -S "$root" -B "$linux_build" -DCMAKE_BUILD_TYPE=Release
    targets=(VESK_All vesk-icon)
    if grep -q '^VESK_CLAP_BUILT:INTERNAL=ON$' "$linux_build/CMakeCache.txt"; then
        targets+=(VESK_CLAP)
    fi
    cmake --build "$linux_build" -j "$jobs" --target "${targets[@]}"
fi
if [ "$windows" -eq 1 ] && [ -z "$windows_build" ]; then
    windows_build=$root/build-windows
    if ! VESK_BUILD_DIR=$windows_build VESK_JOBS=$jobs "$root/tools/build-windows.sh"; then
        echo "package: the Windows build failed; tools/package.sh --no-windows makes the Linux artefacts alone" >&2
        exit 1
    fi
fi
linux_build=$(cd "$linux_build" && pwd)

mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Every file dated at the last commit, so the same sources and binaries give the same archives.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || date +%s)}
clamp_dates() { find "$1" -newermt "@$SOURCE_DATE_EPOCH" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +; }

# Linux: one folder, then the package and the tarball from it.
tarball_name=vesk-$version-linux-x86_64
linux=$work/$tarball_name
"$root/tools/packaging/linux-folder.sh" --strip "$linux_build" "$linux"
"$root/tools/manual/render.sh" "$linux/manual.html"
desktop-file-validate "$linux/vesk.desktop"
clamp_dates "$linux"
deb=$("$root/tools/packaging/debian-package.sh" "$linux" "$out")
tar --sort=name --owner=0 --group=0 --numeric-owner --mtime="@$SOURCE_DATE_EPOCH" \
    -C "$work" -czf "$out/$tarball_name.tar.gz" "$tarball_name"

# lintian's verdict on the package: an error stops here; every other tag is shown.
lintian_status=0
report=$(lintian --fail-on error --pedantic --display-info "$deb" 2>&1) || lintian_status=$?
report=$(grep -v 'running with root privileges' <<<"$report" || true)
echo "package: lintian on $(basename "$deb"): $(grep -c '^E: ' <<<"$report" || true) errors," \
    "$(grep -c '^W: ' <<<"$report" || true) warnings, $(grep -c '^[IP]: ' <<<"$report" || true) notes"
[ -z "$report" ] || sed 's/^/    /' <<<"$report"
if [ "$lintian_status" -ne 0 ]; then
    echo "package: lintian reports errors on $deb" >&2
    exit 1
fi

if [ "$windows" -eq 1 ]; then
    "$linux_build/bin/vesk-icon" "$work/extras" >/dev/null
    cp "$linux/manual.html" "$work/extras/"
    "$root/tools/packaging/windows-packages.sh" "$windows_build" "$work/extras" "$out" >/dev/null
fi

echo "package: VESK $version"
for f in "$deb" "$out/$tarball_name.tar.gz" "$out/VESK-$version-win64-setup.exe" "$out/VESK-$version-win64.zip"; do
    [ -f "$f" ] || continue
    [ "$windows" -eq 1 ] || case "$f" in *win64*) continue ;; esac
    printf '    %-36s %s\n' "$(basename "$f")" "$(numfmt --to=iec --suffix=B --format=%.1f "$(stat -c %s "$f")")"
done
