#!/usr/bin/env bash
# The Linux tarball as a user takes it: unpacked, ./install.sh into a fresh home folder, VESK found
# where the hosts look, the installed program started and closed, ./uninstall.sh, and the home
# folder as it was before (the user's settings in it untouched).
#   tools/packaging/check-tarball.sh TARBALL LINUX_BUILD
source "$(dirname "$0")/../preamble.sh"
source "$root/tools/packaging/project.sh"
if [ $# -ne 2 ]; then
    echo "usage: $0 TARBALL LINUX_BUILD" >&2
    exit 2
fi
tarball=$(realpath "$1")
build=$(realpath "$2")
"$root/tools/apt-install.sh" xvfb xauth x11-utils xdotool openbox wmctrl jackd2 lilv-utils jq

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "tarball: $*" >&2
    exit 1
}

tar -C "$work" -xzf "$tarball"
folder=$(find "$work" -mindepth 1 -maxdepth 1 -type d)
[ -x "$folder/install.sh" ] && [ -x "$folder/uninstall.sh" ] || fail "no install.sh and uninstall.sh at the top"
[ -s "$folder/manual.html" ] || fail "no manual.html at the top"

home=$work/home
mkdir -p "$home/.config/Morv/Vesk"
echo '<VESKSETTINGS uiScale="1.25" showTooltips="1"/>' >"$home/.config/Morv/Vesk/settings.xml"
before=$(cd "$home" && find . | sort)

HOME=$home XDG_DATA_HOME="" "$folder/install.sh" >"$work/install.log" || fail "install.sh failed: $(cat "$work/install.log")"
for f in .vst3/VESK.vst3/Contents/x86_64-linux/VESK.so .lv2/VESK.lv2/manifest.ttl .local/bin/VESK \
    .local/share/applications/vesk.desktop .local/share/icons/hicolor/64x64/apps/vesk.png; do
    [ -e "$home/$f" ] || fail "install.sh did not install ~/$f"
done
if [ -f "$folder/VESK.clap" ]; then
    [ -f "$home/.clap/VESK.clap" ] || fail "install.sh did not install ~/.clap/VESK.clap"
    if [ -x "$build/clap-info/clap-info" ]; then
        grep -q "$home/.clap/VESK.clap" <<<"$(HOME=$home "$build/clap-info/clap-info" --list-clap-files)" ||
            fail "clap-info does not find ~/.clap/VESK.clap"
    fi
fi
grep -qx "Exec=$home/.local/bin/VESK" "$home/.local/share/applications/vesk.desktop" ||
    fail "the menu entry does not start the installed program"

lv2_uri=$(vesk_identity lv2Uri)
grep -q "Bundle: *file://$home/.lv2/VESK.lv2/" <<<"$(env -u LV2_PATH HOME="$home" lv2info "$lv2_uri")" ||
    fail "lv2info does not find the installed bundle"
scan=$(HOME=$home DISPLAY=:99999 VESK_DATA_DIR=$work/data "$build/bin/vesk-vst3-host" scan)
[ "$(jq -r --arg f "$home/.vst3/VESK.vst3" '.plugins[] | select(.file == $f) | .name' <<<"$scan")" = VESK ] ||
    fail "a VST3 scan does not find ~/.vst3/VESK.vst3: $scan"
echo "tarball: installed into a fresh home; lv2info, a VST3 scan$([ -f "$folder/VESK.clap" ] && echo " and clap-info") find the plug-ins there"
"$root/tools/packaging/check-standalone.sh" "$home/.local/bin/VESK" "$work/standalone" | sed 's/^/tarball: /'

HOME=$home XDG_DATA_HOME="" "$folder/uninstall.sh" >"$work/uninstall.log" || fail "uninstall.sh failed"
after=$(cd "$home" && find . | sort)
[ "$before" = "$after" ] || fail "the home folder differs after uninstall.sh: $(diff <(echo "$before") <(echo "$after"))"
grep -q 'uiScale="1.25"' "$home/.config/Morv/Vesk/settings.xml" || fail "the user's settings changed"
echo "tarball: uninstall.sh leaves the home folder as it was, the settings in it untouched"
