#!/bin/bash
# Regenerates every asset of the game into assets/ (pictures, sprite sheets, sounds, music,
# fonts), deterministically. The outputs are committed; building and playing need none of this.
#
#   scripts/make-assets.sh            everything
#   scripts/make-assets.sh images     pictures and sprite sheets only (also: sounds, music, fonts,
#                                     missions)
#   scripts/make-assets.sh GROUP --out DIR   into DIR instead of assets/ (scripts/check_assets.sh)
#   scripts/make-assets.sh --help
#
# Afterwards:
#   /usr/bin/python3 tools/contact_sheet.py [out.png]   every picture on one labelled sheet
#                                                        (default build/contact-sheet.png)
#   tools/check_music.sh                                 loop length, peak and loop-point levels
# Needs Debian's python3-cairo, python3-numpy, lame, sox, bc, fonts-ebgaramond, fonts-comfortaa.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
py=/usr/bin/python3
if [[ "${1:-}" == "--help" || "${1:-}" == "-h" ]]; then
    sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'
    exit 0
fi
what="${1:-all}"
assets="$root/assets"
if [[ "${2:-}" == "--out" ]]; then
    assets="${3:?--out needs a folder}"
    mkdir -p "$assets/Sounds"
fi
frames="$(mktemp -d)"
trap 'rm -rf "$frames"' EXIT
if [[ "$what" == all || "$what" == fonts ]]; then
    "$root/tools/copy_fonts.sh" "$assets"
fi
if [[ "$what" == all || "$what" == images ]]; then
    rm -rf "$assets/Images" "$assets/SpriteSheet"
    "$py" "$root/tools/make_images.py" "$assets" "$frames"
    "$py" "$root/tools/pack_sheets.py" "$frames" "$assets"
    rm -rf "$assets/icons"
    "$py" "$root/tools/make_icons.py" "$assets"
fi
if [[ "$what" == all || "$what" == sounds ]]; then
    rm -f "$assets"/Sounds/*.wav
    "$py" "$root/tools/make_sounds.py" "$assets"
fi
if [[ "$what" == all || "$what" == music ]]; then
    rm -f "$assets"/Sounds/*.mp3
    "$py" "$root/tools/make_music.py" "$assets"
fi
if [[ "$what" == all || "$what" == missions ]]; then
    # Settings, level scripts and enemy paths; the hand-made first easy mission is kept.
    "$py" "$root/tools/make_missions.py" "$assets"
fi
du -sh "$assets"
