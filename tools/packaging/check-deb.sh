#!/usr/bin/env bash
# Installs the Debian package with apt-get as a user does, checks VESK where the hosts find it,
# starts the installed program, removes the package and checks that nothing of it is left.
#   tools/packaging/check-deb.sh DEB LINUX_BUILD
# LINUX_BUILD is the build the package came from: its VST3 host scans the system's folders.
# Needs root. It all happens in a private mount namespace in which /usr, /etc and /var are
# overlays on the machine's own: the machine, and whatever else runs on it, never sees the
# package, and after the removal the overlays show exactly what the package left behind.
#   VESK_VST3_VALIDATOR  Steinberg's validator (default: ../shared/tools/vst3-validator/validator)
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
if [ $# -ne 2 ]; then
    echo "usage: $0 DEB LINUX_BUILD" >&2
    exit 2
fi
deb=$(realpath "$1")
build=$(realpath "$2")

if [ -z "${VESK_DEB_CHECK_DIR:-}" ]; then
    "$root/tools/apt-install.sh" xvfb xauth x11-utils xdotool openbox wmctrl jackd2 lilv-utils desktop-file-utils jq
    if [ "$(id -u)" -ne 0 ]; then
        exec sudo "$0" "$@"
    fi
    work=$(mktemp -d /tmp/vesk-deb-check.XXXXXX)
    status=0
    VESK_DEB_CHECK_DIR=$work unshare --mount --propagation private "$0" "$@" || status=$?
    rm -rf "$work"
    exit $status
fi

work=$VESK_DEB_CHECK_DIR
for d in usr etc var; do
    # The machine's own folder stays in view beside the overlay, to compare with.
    mkdir -p "$work/overlay/$d/upper" "$work/overlay/$d/work" "$work/machine/$d"
    mount --bind "/$d" "$work/machine/$d"
    mount -t overlay overlay -o "lowerdir=/$d,upperdir=$work/overlay/$d/upper,workdir=$work/overlay/$d/work" "/$d"
done

fail() {
    echo "deb: $*" >&2
    exit 1
}
home=$work/home
mkdir -p "$home"
export HOME=$home
unset LV2_PATH

lv2_uri=$(sed -n 's/^set(VESK_LV2_URI "\(.*\)")$/\1/p' "$root/deliverables/CMakeLists.txt")
has_clap=0
dpkg-deb -c "$deb" >"$work/contents"
grep -q '/usr/lib/clap/VESK.clap$' "$work/contents" && has_clap=1

started=$SECONDS
DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$deb" >"$work/install.log" 2>&1 ||
    fail "apt-get install failed: $(tail -n 20 "$work/install.log")"
echo "deb: installed with apt-get in $((SECONDS - started)) s: $(dpkg-query -W -f='${Package} ${Version}, ${Installed-Size} KB' vesk)"
dpkg -L vesk | sort >"$work/files"

expected=(/usr/bin/vesk /usr/lib/vst3/VESK.vst3/Contents/x86_64-linux/VESK.so /usr/lib/lv2/VESK.lv2/libVESK.so
    /usr/lib/lv2/VESK.lv2/manifest.ttl /usr/share/applications/vesk.desktop /usr/share/man/man1/vesk.1.gz
    /usr/share/doc/vesk/copyright /usr/share/doc/vesk/changelog.gz /usr/share/doc/vesk/manual.html
    /usr/share/icons/hicolor/48x48/apps/vesk.png
    /usr/share/icons/hicolor/256x256/apps/vesk.png)
[ "$has_clap" -eq 0 ] || expected+=(/usr/lib/clap/VESK.clap)
for f in "${expected[@]}"; do
    [ -f "$f" ] || fail "$f is missing"
done
desktop-file-validate /usr/share/applications/vesk.desktop || fail "the desktop entry does not validate"
[ "$(command -v vesk)" = /usr/bin/vesk ] || fail "vesk is not on the PATH"
grep -q "^NAME" <<<"$(man -l /usr/share/man/man1/vesk.1.gz 2>&1)" || fail "the manual page does not render"

# The LV2 host's way: the URI on the default path (the user's ~/.lv2 is empty here).
info=$(lv2info "$lv2_uri" 2>&1) || fail "lv2info does not find $lv2_uri: $info"
grep -q "Bundle: *file:///usr/lib/lv2/VESK.lv2/" <<<"$info" || fail "lv2info finds another bundle: $info"
echo "deb: lv2info finds $lv2_uri in /usr/lib/lv2/VESK.lv2"

# The VST3 host's way: a scan of the standard folders.
scan=$(DISPLAY=:99999 VESK_DATA_DIR=$work/data "$build/bin/vesk-vst3-host" scan) || fail "the VST3 scan failed"
found=$(jq -r '.plugins[] | select(.file == "/usr/lib/vst3/VESK.vst3") | "\(.name) by \(.vendor)"' <<<"$scan")
[ "$found" = "VESK by Morv" ] || fail "a VST3 scan of $(jq -r .search_path <<<"$scan") finds no VESK by Morv: $scan"
echo "deb: a VST3 host's scan finds VESK by Morv in /usr/lib/vst3/VESK.vst3"

validator=${VESK_VST3_VALIDATOR:-$root/../shared/tools/vst3-validator/validator}
if [ -x "$validator" ]; then
    DISPLAY=:99999 VESK_DATA_DIR=$work/data "$validator" /usr/lib/vst3/VESK.vst3 >"$work/validator.log" 2>&1 ||
        fail "the validator fails the installed VST3: $(grep -E 'Result|failed' "$work/validator.log" | tail -n 5)"
    echo "deb: validator on /usr/lib/vst3/VESK.vst3: $(grep -m 1 '^Result:' "$work/validator.log")"
else
    echo "deb: validator skipped, none at $validator"
fi

# The CLAP host's way: clap-info lists the CLAP files in the folders hosts scan, then loads ours.
if [ "$has_clap" -eq 1 ]; then
    clap_info=$build/clap-info/clap-info
    [ -x "$clap_info" ] || fail "the package holds a CLAP but $build has no clap-info"
    "$clap_info" --list-clap-files >"$work/clap-files.log" 2>&1 || fail "clap-info cannot list the CLAP files"
    grep -q '/usr/lib/clap/VESK.clap' "$work/clap-files.log" ||
        fail "clap-info does not find /usr/lib/clap/VESK.clap: $(cat "$work/clap-files.log")"
    DISPLAY=:99999 VESK_DATA_DIR=$work/data "$clap_info" /usr/lib/clap/VESK.clap >"$work/clap-info.json" 2>"$work/clap-info.log" ||
        fail "clap-info cannot load /usr/lib/clap/VESK.clap: $(tail -n 5 "$work/clap-info.log")"
    clap_id=$(sed -n 's/^set(VESK_CLAP_ID "\(.*\)")$/\1/p' "$root/deliverables/CMakeLists.txt")
    described=$(jq -r '"\(.plugin_count) \(.plugins[0].descriptor | "\(.id) \(.name) by \(.vendor)")"' "$work/clap-info.json")
    [ "$described" = "1 $clap_id VESK by Morv" ] ||
        fail "clap-info describes \"$described\", not 1 $clap_id VESK by Morv: $(head -c 400 "$work/clap-info.json")"
    described=${described#1 }
    echo "deb: clap-info finds /usr/lib/clap/VESK.clap where CLAP hosts look and loads it: $described"
fi

"$root/tools/packaging/check-standalone.sh" vesk "$work/standalone" | sed 's/^/deb: /'

# The removal. The overlays then hold only what the package changed and did not take back.
started=$SECONDS
DEBIAN_FRONTEND=noninteractive apt-get purge -y -q vesk >"$work/purge.log" 2>&1 ||
    fail "apt-get purge failed: $(tail -n 20 "$work/purge.log")"
echo "deb: removed with apt-get purge in $((SECONDS - started)) s"
if dpkg-query -W vesk >/dev/null 2>&1; then
    fail "dpkg still knows the package"
fi
left=$(while read -r f; do if [ -e "$f" ] && [ ! -d "$f" ]; then echo "$f"; fi; done <"$work/files")
[ -z "$left" ] || fail "files of the package are left: $left"
# What may remain: the package manager's own records and logs, and the caches the desktop's
# triggers rebuilt (icons, menus, manual pages), which are the system's.
changed=$(cd "$work/overlay" && find usr/upper etc/upper var/upper \( -type f -o -type l -o -type c \) |
    sed 's|^\([a-z]*\)/upper/|/\1/|' |
    grep -vE '^/var/(lib/dpkg|lib/apt|cache/|log/)|^/usr/share/icons/hicolor/icon-theme\.cache$|^/usr/share/applications/mimeinfo\.cache$|^/etc/ld\.so\.cache$' || true)
[ -z "$changed" ] || fail "the removal left changes behind: $changed"
new_folders=$(cd "$work/overlay" && find usr/upper etc/upper var/upper -mindepth 1 -type d | sed 's|/upper/|/|' |
    while read -r d; do [ -d "$work/machine/$d" ] || echo "/$d"; done)
[ -z "$new_folders" ] || fail "the removal left folders behind: $new_folders"
named=$(cd "$work/overlay" && find usr/upper etc/upper var/upper -iname '*vesk*')
[ -z "$named" ] || fail "something named after VESK is left: $named"
echo "deb: nothing of the package is left"
