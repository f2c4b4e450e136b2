#!/usr/bin/env bash
# Installs the Debian package with apt-get as a user does, checks VESK where the hosts find it,
# starts the installed program, removes the package and checks that nothing of it is left.
#   tools/packaging/check-deb.sh DEB LINUX_BUILD
# LINUX_BUILD is the build the package came from: its VST3 host scans the system's folders.
# Needs root, and installs on this machine as a user does: run it after every other test, since
# the hosts of those tests would see the installed VESK too. The package is removed again when a
# check fails or the script is stopped. It refuses to run while a vesk package is installed.
#   VESK_VST3_VALIDATOR  Steinberg's validator (default: ../shared/tools/vst3-validator/validator)
# Without the validator that check cannot run: the script fails at its end (exit code 77), unless
# VESK_ALLOW_SKIP=1 (tools/preamble.sh).
source "$(dirname "$0")/../preamble.sh"
source "$root/tools/packaging/project.sh"
if [ $# -ne 2 ]; then
    echo "usage: $0 DEB LINUX_BUILD" >&2
    exit 2
fi
deb=$(realpath "$1")
build=$(realpath "$2")

"$root/tools/apt-install.sh" xvfb xauth x11-utils xdotool openbox wmctrl jackd2 lilv-utils desktop-file-utils jq
if [ "$(id -u)" -ne 0 ]; then
    exec sudo "$0" "$@"
fi

fail() {
    echo "deb: $*" >&2
    exit 1
}
# Installed, or its configuration files still there after a removal.
installed() {
    local s
    s=$(dpkg-query -W -f='${db:Status-Status}' vesk 2>/dev/null) || return 1
    [ -n "$s" ] && [ "$s" != not-installed ]
}
installed && fail "a vesk package is installed already ($(dpkg-query -W -f='${Version}' vesk)); remove it first"

work=$(mktemp -d /tmp/vesk-deb-check.XXXXXX)
# Another helper's apt-get may hold the lock for a while.
apt=(apt-get -y -q -o DPkg::Lock::Timeout=300)
ours=0
cleanup() {
    local status=$?
    if [ "$ours" -eq 1 ] && installed; then
        echo "deb: removing the package after a failed check" >&2
        DEBIAN_FRONTEND=noninteractive "${apt[@]}" purge vesk >"$work/purge-on-failure.log" 2>&1 ||
            echo "deb: apt-get purge vesk failed too: $(tail -n 5 "$work/purge-on-failure.log")" >&2
    fi
    rm -rf "$work"
    exit $status
}
trap cleanup EXIT
trap 'exit 130' INT TERM

home=$work/home
mkdir -p "$home"
export HOME=$home
unset LV2_PATH

# What the removal must give back: every folder the package writes into (those there before),
# all of /etc, and whatever is named after VESK.
dpkg-deb -c "$deb" >"$work/contents"
folders=$(awk '$1 ~ /^d/ {sub(/^\./, "", $6); sub(/\/$/, "", $6); if ($6 != "") print $6}' "$work/contents")
snapshot() {
    {
        for d in $folders; do
            [ ! -d "$d" ] || find "$d" -mindepth 1 -maxdepth 1
        done
        find /etc -mindepth 1
        find /usr /etc /var -xdev -iname '*vesk*' 2>/dev/null
    } | grep -vE '^/var/(lib/dpkg|lib/apt|cache/|log/)|^/usr/share/icons/hicolor/icon-theme\.cache$|^/usr/share/applications/mimeinfo\.cache$|^/etc/ld\.so\.cache$' |
        sort -u
}
snapshot >"$work/before"

lv2_uri=$(vesk_identity lv2Uri)
has_clap=0
grep -q '/usr/lib/clap/VESK.clap$' "$work/contents" && has_clap=1

started=$SECONDS
ours=1
DEBIAN_FRONTEND=noninteractive "${apt[@]}" install --no-install-recommends "$deb" >"$work/install.log" 2>&1 ||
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

validator=${VESK_VST3_VALIDATOR:-$shared/tools/vst3-validator/validator}
skipped=0
if [ -x "$validator" ]; then
    DISPLAY=:99999 VESK_DATA_DIR=$work/data "$validator" /usr/lib/vst3/VESK.vst3 >"$work/validator.log" 2>&1 ||
        fail "the validator fails the installed VST3: $(grep -E 'Result|failed' "$work/validator.log" | tail -n 5)"
    echo "deb: validator on /usr/lib/vst3/VESK.vst3: $(grep -m 1 '^Result:' "$work/validator.log")"
else
    cannot_run "packages: the validator on the installed VST3" "no validator at $validator" || skipped=$?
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
    clap_id=$(vesk_identity clapId)
    described=$(jq -r '"\(.plugin_count) \(.plugins[0].descriptor | "\(.id) \(.name) by \(.vendor)")"' "$work/clap-info.json")
    [ "$described" = "1 $clap_id VESK by Morv" ] ||
        fail "clap-info describes \"$described\", not 1 $clap_id VESK by Morv: $(head -c 400 "$work/clap-info.json")"
    described=${described#1 }
    echo "deb: clap-info finds /usr/lib/clap/VESK.clap where CLAP hosts look and loads it: $described"
fi

"$root/tools/packaging/check-standalone.sh" vesk "$work/standalone" | sed 's/^/deb: /'

# The removal.
started=$SECONDS
DEBIAN_FRONTEND=noninteractive "${apt[@]}" purge vesk >"$work/purge.log" 2>&1 ||
    fail "apt-get purge failed: $(tail -n 20 "$work/purge.log")"
echo "deb: removed with apt-get purge in $((SECONDS - started)) s"
if installed; then
    fail "dpkg still knows the package"
fi
left=$(while read -r f; do if [ -e "$f" ] && [ ! -d "$f" ]; then echo "$f"; fi; done <"$work/files")
[ -z "$left" ] || fail "files of the package are left: $left"
# The package manager's own records and logs may remain, and the caches the desktop's triggers
# rebuilt (icons, menus, manual pages), which are the system's.
snapshot >"$work/after"
changed=$(comm -13 "$work/before" "$work/after")
[ -z "$changed" ] || fail "the removal left behind: $changed"
echo "deb: nothing of the package is left"
exit $skipped
