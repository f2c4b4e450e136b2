# Sourced by the packaging scripts: the facts of the release, each read from its one home.
#   vesk_version        the version of the top-level project()
#   vesk_repository_url where the sources are published
#   vesk_manual_url     where the user's manual is published
#   vesk_identity FIELD a field of VESK's identity (lv2Uri, clapId ...), as the build reads it

vesk_cmake_lists=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/CMakeLists.txt
vesk_identity_header=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/settings/Identity.h

vesk_identity() {
    local v
    v=$(sed -n "s/.* $1 = \"\([^\"]*\)\".*/\1/p" "$vesk_identity_header")
    [ -n "$v" ] || { echo "packaging: no $1 in $vesk_identity_header" >&2; return 1; }
    echo "$v"
}

vesk_version() {
    local v
    v=$(sed -n 's/^project(VESK VERSION \([0-9][0-9.]*\).*/\1/p' "$vesk_cmake_lists")
    [ -n "$v" ] || { echo "packaging: no version in $vesk_cmake_lists" >&2; return 1; }
    echo "$v"
}

vesk_repository_url() {
    sed -n 's/^set(VESK_REPOSITORY_URL "\(.*\)")$/\1/p' "$vesk_cmake_lists"
}

vesk_manual_url() {
    local m
    m=$(sed -n 's/^set(VESK_MANUAL_URL "\(.*\)")$/\1/p' "$vesk_cmake_lists")
    echo "${m//\$\{VESK_REPOSITORY_URL\}/$(vesk_repository_url)}"
}

# Copies a text file with @VERSION@ and @MANUAL@ filled in.
vesk_fill() {
    sed -e "s|@VERSION@|$(vesk_version)|g" -e "s|@MANUAL@|$(vesk_manual_url)|g" "$1" >"$2"
}
