#!/usr/bin/env bash
# The Windows installer as a studio runs it, under Wine in a fresh prefix: silently (/S), then the
# installed files, the Start-menu entry and the Apps & features entry, Steinberg's validator on the
# installed VST3, the zip holding the same files, the silent uninstall from that entry, and
# nothing left but the user's settings.
#   tools/packaging/check-windows-setup.sh SETUP.exe ZIP
#   VESK_VST3_VALIDATOR_WINDOWS  the Windows validator (default: ../shared/tools/vst3-validator/validator.exe)
# Without the validator that check cannot run: the script fails at its end (exit code 77), unless
# VESK_ALLOW_SKIP=1 (tools/preamble.sh).
source "$(dirname "$0")/../preamble.sh"
source "$root/tools/packaging/project.sh"
if [ $# -ne 2 ]; then
    echo "usage: $0 SETUP.exe ZIP" >&2
    exit 2
fi
setup=$(realpath "$1")
zip=$(realpath "$2")
"$root/tools/apt-install.sh" wine wine64 xvfb xauth unzip

if [ -z "${DISPLAY_FOR_CHECK:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" env DISPLAY_FOR_CHECK=1 "$0" "$@"
fi

work=$(mktemp -d)
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
fail() {
    echo "windows: $*" >&2
    exit 1
}
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\VESK'
value() { wine reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' | awk -v name="$1" '$1 == name {sub(/^ *[^ ]+ +[^ ]+ +/, ""); print}'; }
drive_c=$WINEPREFIX/drive_c
# Everything Wine's own work leaves aside: its system folder and the temporary files.
listing() { (cd "$drive_c" && find . -path ./windows -prune -o -path '*/Temp' -prune -o -print | sort); }

wineboot --init >/dev/null 2>&1
wineserver --wait
appdata=$(find "$drive_c/users" -mindepth 3 -maxdepth 3 -path '*/AppData/Roaming' ! -path '*/Public/*' | awk 'NR == 1')
mkdir -p "$appdata/Morv/Vesk"
echo '<VESKSETTINGS uiScale="0.75" showTooltips="0"/>' >"$appdata/Morv/Vesk/settings.xml"
before=$(listing)

started=$SECONDS
wine "$setup" /S || fail "the installer ended with exit code $?"
wineserver --wait
echo "windows: installed silently in $((SECONDS - started)) s"

vst3="$drive_c/Program Files/Common Files/VST3/VESK.vst3/Contents/x86_64-win/VESK.vst3"
clap="$drive_c/Program Files/Common Files/CLAP/VESK.clap"
program="$drive_c/Program Files/VESK/VESK.exe"
shortcut="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/VESK.lnk"
for f in "$vst3" "$program" "$drive_c/Program Files/VESK/Uninstall.exe" "$drive_c/Program Files/VESK/manual.html" \
    "$shortcut" "$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/VESK manual.lnk"; do
    [ -f "$f" ] || fail "${f#"$drive_c"/} is missing"
done
grep -q 'VESK\\VESK.exe' <<<"$(strings -a "$shortcut"; strings -a -el "$shortcut")" ||
    fail "the Start-menu entry does not start VESK.exe"

# The zip holds what the installer installed, byte for byte.
mkdir "$work/zip"
unzip -q "$zip" -d "$work/zip"
unpacked=$(find "$work/zip" -mindepth 1 -maxdepth 1 -type d)
cmp -s "$unpacked/VESK.exe" "$program" || fail "the zip's VESK.exe differs from the installed one"
cmp -s "$unpacked/manual.html" "$drive_c/Program Files/VESK/manual.html" || fail "the zip's manual differs from the installed one"
cmp -s "$unpacked/VESK.vst3/Contents/x86_64-win/VESK.vst3" "$vst3" || fail "the zip's VST3 differs from the installed one"
if [ -f "$unpacked/VESK.clap" ]; then
    cmp -s "$unpacked/VESK.clap" "$clap" || fail "the zip's CLAP differs from the installed one"
fi
echo "windows: the files in Program Files, Common Files\\VST3$([ -f "$clap" ] && echo ' and Common Files\CLAP'), the Start menu's VESK and VESK manual; the zip holds the same"

[ "$(value DisplayName)" = VESK ] || fail "no Apps & features entry named VESK"
[ "$(value DisplayVersion)" = "$(vesk_version)" ] || fail "the entry's version is $(value DisplayVersion)"
[ "$(value Publisher)" = Morv ] || fail "the entry's publisher is $(value Publisher)"
uninstaller=$(value QuietUninstallString)
echo "windows: Apps & features: $(value DisplayName) $(value DisplayVersion) by $(value Publisher), $(($(value EstimatedSize))) KB, quiet uninstall $uninstaller"

validator=${VESK_VST3_VALIDATOR_WINDOWS:-$shared/tools/vst3-validator/validator.exe}
skipped=0
if [ -f "$validator" ]; then
    wine "$validator" 'C:\Program Files\Common Files\VST3\VESK.vst3' >"$work/validator.log" 2>&1 ||
        fail "the validator fails the installed VST3: $(tr -d '\r' <"$work/validator.log" | grep -E 'Result|failed' | tail -n 5)"
    echo "windows: validator on Common Files\\VST3\\VESK.vst3: $(tr -d '\r' <"$work/validator.log" | grep -m 1 '^Result:')"
else
    cannot_run "packages: the validator on the installed Windows VST3" "no validator at $validator" || skipped=$?
fi

# The uninstall as Apps & features runs it, silently.
started=$SECONDS
eval "wine $(sed 's|\\|\\\\|g' <<<"$uninstaller")" || fail "the uninstaller ended with exit code $?"
wineserver --wait
echo "windows: uninstalled silently in $((SECONDS - started)) s"
if wine reg query "$key" >/dev/null 2>&1; then
    fail "the Apps & features entry is still there"
fi
after=$(listing)
[ "$before" = "$after" ] || fail "the uninstall left changes: $(diff <(echo "$before") <(echo "$after"))"
grep -q 'uiScale="0.75"' "$appdata/Morv/Vesk/settings.xml" || fail "the user's settings changed"
echo "windows: nothing is left but the user's settings in AppData"
exit $skipped
