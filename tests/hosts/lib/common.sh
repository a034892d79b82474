# Sourced first by every host test script (SCRIPT.sh BUILD_DIR SOURCE_DIR [SHOTS_DIR]): the
# arguments, a scratch folder removed on exit with the game's settings folder inside it, and
# the way a check fails. Gives: $build, $src, $keep, $work, fail, need.
set -u
build="$1"
src="${2:-}"
keep="${3:-}"
work="$(mktemp -d)"
export ZORVANTH_DATA_DIR="$work/data"
trap 'rm -rf "$work"' EXIT
# The program's last lines of stderr ($work/err, where a script keeps them) come with the failure.
fail() {
    echo "FAIL: $*"
    [ -f "$work/err" ] && tail -5 "$work/err"
    exit 1
}
# need FILE...: the programs and libraries the script runs must be built.
need() {
    local f
    for f in "$@"; do [ -e "$f" ] || fail "$f not built"; done
}
