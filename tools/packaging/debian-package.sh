#!/usr/bin/env bash
# Makes the Debian package vesk_VERSION_amd64.deb from the Linux folder (linux-folder.sh --strip):
#   /usr/lib/vst3/VESK.vst3, /usr/lib/lv2/VESK.lv2, /usr/lib/clap/VESK.clap (when built),
#   /usr/bin/vesk with its menu entry, icons and manual page, the user's manual (when the folder
#   holds manual.html), and the copyright and changelog.
# Its dependencies are the shared libraries the binaries link (dpkg-shlibdeps) and the typeface
# the editor draws with.
#   tools/packaging/debian-package.sh LINUX_FOLDER OUTPUT_DIR
source "$(dirname "$0")/../preamble.sh"
source "$root/tools/packaging/project.sh"
if [ $# -ne 2 ]; then
    echo "usage: $0 LINUX_FOLDER OUTPUT_DIR" >&2
    exit 2
fi
folder=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
version=$(vesk_version)

# The changelog's newest entry is the release being packaged.
changelog_version=$(dpkg-parsechangelog -l "$root/deliverables/debian/changelog" -S Version)
if [ "$changelog_version" != "$version" ]; then
    echo "debian-package: deliverables/debian/changelog ends at $changelog_version, the sources are $version: add an entry" >&2
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# dpkg-shlibdeps reads the package's files where a source package's build puts them.
tree=$work/debian/vesk
mkdir -p "$tree/DEBIAN" "$tree/usr/bin" "$tree/usr/lib/vst3" "$tree/usr/lib/lv2" \
    "$tree/usr/share/applications" "$tree/usr/share/man/man1" "$tree/usr/share/doc/vesk"

formats="VST3 and LV2"
cp -R "$folder/VESK.vst3" "$tree/usr/lib/vst3/"
cp -R "$folder/VESK.lv2" "$tree/usr/lib/lv2/"
if [ -f "$folder/VESK.clap" ]; then
    mkdir -p "$tree/usr/lib/clap"
    cp "$folder/VESK.clap" "$tree/usr/lib/clap/"
    formats="VST3, LV2 and CLAP"
fi
cp "$folder/VESK" "$tree/usr/bin/vesk"
cp "$folder/vesk.desktop" "$tree/usr/share/applications/"
for icon in "$folder"/icons/vesk-*.png; do
    size=$(basename "$icon" .png)
    size=${size#vesk-}
    mkdir -p "$tree/usr/share/icons/hicolor/${size}x${size}/apps"
    cp "$icon" "$tree/usr/share/icons/hicolor/${size}x${size}/apps/vesk.png"
done
vesk_fill "$root/deliverables/linux/vesk.1" "$tree/usr/share/man/man1/vesk.1"
gzip -9n "$tree/usr/share/man/man1/vesk.1"
sed "s|@REPOSITORY@|$(vesk_repository_url)|" "$root/deliverables/debian/copyright" >"$tree/usr/share/doc/vesk/copyright"
gzip -9nc "$root/deliverables/debian/changelog" >"$tree/usr/share/doc/vesk/changelog.gz"
if [ -f "$folder/manual.html" ]; then
    cp "$folder/manual.html" "$tree/usr/share/doc/vesk/"
    mkdir -p "$tree/usr/share/doc-base"
    cp "$root/deliverables/debian/doc-base" "$tree/usr/share/doc-base/vesk"
fi

# Files as a package ships them: owned by root, nothing writable but by the owner.
find "$tree" -type d -exec chmod 755 {} +
find "$tree/usr" -type f -exec chmod 644 {} +
chmod 755 "$tree/usr/bin/vesk"

binaries=()
while IFS= read -r -d '' f; do
    binaries+=("-e$f")
done < <(find "$tree/usr" -type f \( -name '*.so' -o -name '*.clap' -o -path '*/usr/bin/*' \) -print0)
printf 'Source: vesk\n\nPackage: vesk\nArchitecture: amd64\n' >"$work/debian/control"
shlibs=$(cd "$work" && dpkg-shlibdeps -O "${binaries[@]}" | sed -n 's/^shlibs:Depends=//p')
if [ -z "$shlibs" ]; then
    echo "debian-package: dpkg-shlibdeps found no dependencies" >&2
    exit 1
fi

installed_size=$(du -sk --exclude=DEBIAN "$tree" | cut -f1)
sed -e "s|@VERSION@|$version|" -e "s|@INSTALLED_SIZE@|$installed_size|" \
    -e "s|@DEPENDS@|$shlibs, fonts-dejavu-core|" -e "s|@REPOSITORY@|$(vesk_repository_url)|" \
    -e "s|@FORMATS@|$formats|g" "$root/deliverables/debian/control.in" >"$tree/DEBIAN/control"
(cd "$tree" && find usr -type f -print0 | sort -z | xargs -0 md5sum) >"$tree/DEBIAN/md5sums"
chmod 644 "$tree/DEBIAN/control" "$tree/DEBIAN/md5sums"

deb=$out/vesk_${version}_amd64.deb
dpkg-deb --root-owner-group -Zxz --build "$tree" "$deb" >/dev/null
echo "$deb"
