#!/bin/bash
# The committed assets are what the tools make: regenerates asset groups into a scratch folder
# and compares them byte for byte with assets/, naming every file that differs, is missing or
# is not made by the tools. Exits 1 on any.
#
#   scripts/check_assets.sh            the cheap groups: images, sounds, fonts, missions (seconds)
#   scripts/check_assets.sh --all      with the music too (the lame encoding, about 20 s more)
#   scripts/check_assets.sh GROUP...   the groups named
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
groups=(images sounds fonts missions)
if [[ "${1:-}" == "--all" ]]; then
    groups+=(music)
elif [ $# -gt 0 ]; then
    groups=("$@")
fi

# The committed files each group makes, as paths under the asset folder.
files_of() {
    local dir="$1" group="$2"
    case "$group" in
        images) (cd "$dir" && find Images SpriteSheet icons -type f 2>/dev/null) ;;
        sounds) (cd "$dir" && find Sounds -type f -name '*.wav' 2>/dev/null) ;;
        music) (cd "$dir" && find Sounds -type f -name '*.mp3' 2>/dev/null) ;;
        fonts) (cd "$dir" && find fonts -type f 2>/dev/null) ;;
        missions) (cd "$dir" && find Path -type f 2>/dev/null) ;;
        *) echo "check_assets: unknown group '$group'" >&2; return 2 ;;
    esac
}

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
start=$(date +%s)
: > "$work/differ"
for group in "${groups[@]}"; do
    out="$work/$group"
    if ! bash "$root/scripts/make-assets.sh" "$group" --out "$out" > "$work/$group.log" 2>&1; then
        cat "$work/$group.log"
        echo "check_assets: the $group tools failed" >&2
        exit 1
    fi
    files_of "$root/assets" "$group" | sort > "$work/committed" || exit 1
    files_of "$out" "$group" | sort > "$work/made"
    comm -23 "$work/committed" "$work/made" | sed 's|$| (in assets/, not made by the tools)|' >> "$work/differ"
    comm -13 "$work/committed" "$work/made" | sed 's|$| (made by the tools, not in assets/)|' >> "$work/differ"
    comm -12 "$work/committed" "$work/made" | while read -r f; do
        cmp -s "$root/assets/$f" "$out/$f" || echo "$f (differs)"
    done >> "$work/differ"
done

n=$(grep -c . "$work/differ")
echo "assets: $n (groups: ${groups[*]}; $(($(date +%s) - start))s)"
sed 's|^|    assets/|' "$work/differ"
[ "$n" -eq 0 ]
