#!/usr/bin/env bash
# Installs VESK for the current user from the folder this script is in, or removes it again:
#   ~/.vst3/VESK.vst3                          the VST3 plug-in, where Linux VST3 hosts look
#   ~/.lv2/VESK.lv2                            the LV2 plug-in, where LV2 hosts look
#   ~/.clap/VESK.clap                          the CLAP plug-in, where CLAP hosts look (when built)
#   ~/.local/bin/VESK                          the standalone program
#   ~/.local/share/applications/vesk.desktop   its entry in the desktop's menu, with its icon in
#   ~/.local/share/icons/hicolor/SIZE/apps/vesk.png
# Usage: install.sh [--uninstall]
#   --uninstall  removes exactly those files, and the folders above them left empty. The
#                presets and settings (~/.config/Morv/Vesk, or VESK_DATA_DIR; the program's
#                ~/.config/VESK.settings) are the user's and stay.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
uninstall=0
case "${1:-}" in
    "") ;;
    --uninstall) uninstall=1 ;;
    *)
        echo "usage: $0 [--uninstall]" >&2
        exit 2
        ;;
esac

data_home=${XDG_DATA_HOME:-$HOME/.local/share}
# Folders emptied by an uninstall go up to here: the home folder, or the data folder the user chose.
data_base=${XDG_DATA_HOME:-$HOME}
vst3=$HOME/.vst3/VESK.vst3
lv2=$HOME/.lv2/VESK.lv2
clap=$HOME/.clap/VESK.clap
program=$HOME/.local/bin/VESK
desktop=$data_home/applications/vesk.desktop
icon_sizes=(16 22 24 32 48 64 128 256 512)
icon() { echo "$data_home/icons/hicolor/$1x$1/apps/vesk.png"; }

# Removes the empty folders from $1 up to, not including, $2.
prune() {
    local dir=$1
    while [ "$dir" != "$2" ] && [ "${dir#"$2"/}" != "$dir" ] && rmdir "$dir" 2>/dev/null; do
        dir=$(dirname "$dir")
    done
}

if [ "$uninstall" -eq 1 ]; then
    removed=0
    remove() {
        if [ -e "$1" ] || [ -L "$1" ]; then
            rm -rf "$1"
            echo "uninstall: removed $1"
            removed=1
        fi
        prune "$(dirname "$1")" "$2"
    }
    remove "$vst3" "$HOME"
    remove "$lv2" "$HOME"
    remove "$clap" "$HOME"
    remove "$program" "$HOME"
    remove "$desktop" "$data_base"
    for size in "${icon_sizes[@]}"; do
        remove "$(icon "$size")" "$data_base"
    done
    [ "$removed" -eq 1 ] || echo "uninstall: VESK was not installed in $HOME"
    exit 0
fi

if [ ! -f "$here/VESK.vst3/Contents/x86_64-linux/VESK.so" ] || [ ! -f "$here/VESK.lv2/manifest.ttl" ] ||
    [ ! -x "$here/VESK" ] || [ ! -f "$here/vesk.desktop" ]; then
    echo "install: $here does not hold VESK's files" >&2
    exit 1
fi

# A host may hold the old module open: put the new one beside it, then swap.
swap_in() {
    mkdir -p "$(dirname "$2")"
    rm -rf "$2.new"
    cp -R "$1" "$2.new"
    rm -rf "$2"
    mv "$2.new" "$2"
    echo "install: $3 $2"
}
swap_in "$here/VESK.vst3" "$vst3" "plug-in  "
swap_in "$here/VESK.lv2" "$lv2" "plug-in  "
if [ -f "$here/VESK.clap" ]; then
    swap_in "$here/VESK.clap" "$clap" "plug-in  "
fi
swap_in "$here/VESK" "$program" "program  "

# The menu entry starts the program by its full path: ~/.local/bin is not on every PATH.
mkdir -p "$(dirname "$desktop")"
sed "s|^Exec=.*|Exec=$program|" "$here/vesk.desktop" >"$desktop.new"
mv -f "$desktop.new" "$desktop"
echo "install: menu      $desktop"
for size in "${icon_sizes[@]}"; do
    if [ -f "$here/icons/vesk-$size.png" ]; then
        mkdir -p "$(dirname "$(icon "$size")")"
        cp -f "$here/icons/vesk-$size.png" "$(icon "$size")"
    fi
done

case ":$PATH:" in
    *":$HOME/.local/bin:"*) ;;
    *) echo "install: $HOME/.local/bin is not on your PATH; start the program from the menu or as $program" ;;
esac
