#!/usr/bin/env bash
# Fails when a C++ file of the repository does not match .clang-format (Debian's clang-format).
# With --fix, formats them instead.
source "$(dirname "$0")/preamble.sh"
cd "$root"

format=$(command -v clang-format-14 || command -v clang-format)
# Tracked and new files, as they are in the working tree.
mapfile -t files < <(git ls-files --cached --others --exclude-standard '*.cpp' '*.h' | while read -r f; do
    [ -f "$f" ] && echo "$f"; done | sort -u)

if [ "${1:-}" = "--fix" ]; then
    "$format" -i "${files[@]}"
    exit 0
fi

bad=()
for f in "${files[@]}"; do
    "$format" --dry-run -Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done
if [ ${#bad[@]} -ne 0 ]; then
    echo "check-format: these files do not match .clang-format (tools/check-format.sh --fix formats them):" >&2
    printf '  %s\n' "${bad[@]}" >&2
    exit 1
fi
echo "check-format: ${#files[@]} files match .clang-format"
