#!/bin/bash
# Style and lint checks of the tree: clang-format differences (.clang-format), clang-tidy
# findings (.clang-tidy), flake8 findings on the Python tools (.flake8) and includes that climb
# out of their folder ("../"), which the layers' include roots cannot stop. Prints the count of
# each per folder and exits 1 when anything is found.
#
#   scripts/check_style.sh [--format] [--tidy] [--flake8] [--includes] [--build DIR] [PATH...]
#   scripts/check_style.sh --fix-format [PATH...]
#
# No check named: all four. No PATH: the whole tree (C++ under engine, game, hosts, tests,
# bench; Python under tools). --tidy needs a built build (compile_commands.json and ninja's
# record of the headers each source includes), by default build/; it checks again only the
# sources whose text, headers or flags changed (scripts/run_tidy.py, cache in BUILD/tidy-cache).
# ZV_JOBS limits the parallel clang-tidy runs. --fix-format rewrites the C++ files in place.
set -uo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build"
# The Debian python3 carries the flake8 that scripts/deps.txt installs.
PY=/usr/bin/python3
[ -x "$PY" ] || PY=python3
JOBS="${ZV_JOBS:-$(nproc 2>/dev/null || echo 2)}"
do_format=0 do_tidy=0 do_flake8=0 do_includes=0 do_fix=0
paths=()
while [ $# -gt 0 ]; do
    case "$1" in
        --format) do_format=1 ;;
        --tidy) do_tidy=1 ;;
        --flake8) do_flake8=1 ;;
        --includes) do_includes=1 ;;
        --fix-format) do_fix=1 ;;
        --build) BUILD="$(cd "$2" && pwd)"; shift ;;
        -h|--help) sed -n '2,15p' "$0"; exit 0 ;;
        *) paths+=("$1") ;;
    esac
    shift
done
if [ $((do_format + do_tidy + do_flake8 + do_includes + do_fix)) -eq 0 ]; then
    do_format=1 do_tidy=1 do_flake8=1 do_includes=1
fi
cd "$ROOT" || exit 2
# The folders asked for, as given (a whole-tree tidy run also clears its stale cache entries).
asked=("${paths[@]}")
[ ${#paths[@]} -eq 0 ] && paths=(engine game hosts tests bench tools)

# The folder a finding is counted under: the first two levels of its path.
folder_of() { awk -F/ '{ print ($2 == "" || $3 == "") ? $1 : $1 "/" $2 }'; }

# Prints "count folder" lines from a list of paths (one a finding) and returns the total.
count_by_folder() {
    local list="$1" label="$2"
    local total
    total=$(grep -c . "$list" || true)
    echo "$label: $total"
    if [ "$total" -gt 0 ]; then
        folder_of < "$list" | sort | uniq -c | awk '{ printf "  %6d  %s\n", $1, $2 }'
    fi
    [ "$total" -eq 0 ]
}

cpp_files() { git ls-files -- "${paths[@]}" | grep -E '\.(cpp|h)$' | grep -v '^tools/'; }
if [ $do_fix -eq 1 ]; then
    # Reports how many lines it changed (old and new each count, as --format counts them).
    before="$(git diff --numstat | awk '{ a += $1 + $2 } END { print a + 0 }')"
    cpp_files | xargs -P "$JOBS" -n 16 clang-format --style=file -i
    after="$(git diff --numstat | awk '{ a += $1 + $2 } END { print a + 0 }')"
    echo "fix-format: $((after - before)) lines changed"
    exit 0
fi

failed=0
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

if [ $do_format -eq 1 ]; then
    # One line per differing line (old and new each count), named by its file.
    : > "$work/format"
    while read -r f; do
        n=$(clang-format --style=file "$f" | diff "$f" - | grep -c '^[<>]')
        for ((i = 0; i < n; i++)); do echo "$f"; done >> "$work/format"
    done < <(cpp_files)
    count_by_folder "$work/format" "format" || failed=1
fi

if [ $do_tidy -eq 1 ]; then
    if [ ! -f "$BUILD/compile_commands.json" ]; then
        echo "tidy: no $BUILD/compile_commands.json; configure a build first" >&2
        failed=1
    else
        # Sources of the given paths that the build compiles; headers are checked through them.
        "$PY" "$ROOT/scripts/run_tidy.py" --build "$BUILD" --jobs "$JOBS" ${asked[@]+"${asked[@]}"} > "$work/tidy.log"
        # Each finding once, however many sources include its header; headers of other
        # folders that these sources include are counted when their own folder is checked.
        printf '%s\n' "${paths[@]}" | sed -e 's|/*$||' -e 's|[.]|[.]|g' -e 's|^|^|' -e 's|$|(/\|:)|' > "$work/wanted"
        grep -E '^/.*:[0-9]+:[0-9]+: (warning|error):' "$work/tidy.log" 2>/dev/null |
            sed "s|^$ROOT/||" | grep -E -f "$work/wanted" | sort -u > "$work/tidy.found"
        cut -d: -f1 "$work/tidy.found" > "$work/tidy"
        count_by_folder "$work/tidy" "tidy" || { failed=1; sed 's/^/    /' "$work/tidy.found"; }
    fi
fi

if [ $do_flake8 -eq 1 ]; then
    py=()
    for p in "${paths[@]}"; do
        while read -r f; do py+=("$f"); done < <(git ls-files -- "$p" | grep -E '\.py$')
    done
    : > "$work/flake8"
    if [ ${#py[@]} -gt 0 ]; then
        "$PY" -m flake8 "${py[@]}" > "$work/flake8.found"
        cut -d: -f1 "$work/flake8.found" > "$work/flake8"
    fi
    count_by_folder "$work/flake8" "flake8" || { failed=1; sed 's/^/    /' "$work/flake8.found"; }
fi

if [ $do_includes -eq 1 ]; then
    # A quoted include with "../" reaches past the include roots (engine code into game/ or
    # hosts/, say): every include names its file from a root.
    : > "$work/includes"
    cpp_files | xargs -r grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"][^">]*\.\./' > "$work/includes.found"
    cut -d: -f1 "$work/includes.found" > "$work/includes"
    count_by_folder "$work/includes" "includes" || { failed=1; sed 's/^/    /' "$work/includes.found"; }
fi

exit $failed
