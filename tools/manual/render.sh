#!/usr/bin/env bash
# Renders the user's manual (docs/manual.md and its pictures) into one HTML file that holds its
# pictures and its style, for reading without the sources and for the packages.
#   tools/manual/render.sh OUTPUT.html
source "$(dirname "$0")/../preamble.sh"
if [ $# -ne 1 ]; then
    echo "usage: $0 OUTPUT.html" >&2
    exit 2
fi
out=$(realpath -m "$1")
"$root/tools/apt-install.sh" pandoc
mkdir -p "$(dirname "$out")"
cd "$root/docs"
pandoc manual.md --from markdown --to html5 --standalone --self-contained --toc --toc-depth=2 \
    --css "$root/tools/manual/manual.css" --metadata lang=en --output "$out"
