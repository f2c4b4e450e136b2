#!/usr/bin/env bash
# CI leg: the release artefacts (tools/package.sh) from the builds the Linux and Windows legs made,
# with their sizes and lintian's verdict, then each installed and removed as its user would:
# the Debian package with apt-get on the machine itself (tools/packaging/check-deb.sh; so this leg
# runs after every other one, whose hosts would see it, and removes it even when a check fails),
# the tarball into a fresh home folder (check-tarball.sh), the Windows installer silently under
# Wine (check-windows-setup.sh).
# Without a Windows build the Windows part cannot run, nor a validator check without the
# validator: the leg then fails, unless VESK_ALLOW_SKIP=1 (tools/preamble.sh). Those builds report
# the framework's assertions (the checks fail on one); a release is packed from plain Release
# builds, which tools/package.sh makes by itself.
#   $1  the Linux build (default: build-ci)
#   $2  the Windows build (default: build-windows-ci)
source "$(dirname "$0")/../preamble.sh"
source "$root/tools/packaging/project.sh"
linux_build=${1:-$root/build-ci}
windows_build=${2:-$root/build-windows-ci}
dist=$linux_build/dist
version=$(vesk_version)

# A check's exit code 77: a part of it could not run (written down, tools/preamble.sh); any other
# failure ends the leg.
status=0
check() {
    local rc=0
    "$@" || rc=$?
    if [ $rc -eq 77 ]; then
        status=77
    elif [ $rc -ne 0 ]; then
        exit $rc
    fi
}

windows=(--windows-build "$windows_build")
if [ ! -f "$windows_build/deliverables/VESK_artefacts/Release/Standalone/VESK.exe" ]; then
    check cannot_run "packages: the Windows installer and zip" \
        "no Windows build in $windows_build, so no installer was made or tried"
    windows=(--no-windows)
fi

rm -rf "$dist"
"$root/tools/package.sh" --linux-build "$linux_build" "${windows[@]}" --out "$dist"
check "$root/tools/packaging/check-deb.sh" "$dist/vesk_${version}_amd64.deb" "$linux_build"
"$root/tools/packaging/check-tarball.sh" "$dist/vesk-$version-linux-x86_64.tar.gz" "$linux_build"
if [ "${windows[0]}" = --windows-build ]; then
    check "$root/tools/packaging/check-windows-setup.sh" "$dist/VESK-$version-win64-setup.exe" \
        "$dist/VESK-$version-win64.zip"
fi
exit $status
