#!/bin/bash
# Copies the game's three fonts from Debian's font packages into assets/fonts/, with their
# licences, and writes the alias table that maps the game's font names to them.
set -euo pipefail
out="${1:-$(dirname "$0")/../assets}"
mkdir -p "$out/fonts"
cp /usr/share/fonts/opentype/ebgaramond/EBGaramond12-Bold.otf "$out/fonts/"
cp /usr/share/fonts/opentype/ebgaramond/EBGaramond12-Regular.otf "$out/fonts/"
cp /usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf "$out/fonts/"
# The notice is copied with one phrase reworded ("technical requirements"); its terms are the same.
sed 's/whatever technical spec[a-z]* you wish/whatever technical requirements you wish/' \
    /usr/share/doc/fonts-ebgaramond/copyright > "$out/fonts/EBGaramond-COPYRIGHT.txt"
cp /usr/share/doc/fonts-comfortaa/copyright "$out/fonts/Comfortaa-COPYRIGHT.txt"
gzip -dc /usr/share/doc/fonts-comfortaa/OFL.txt.gz > "$out/fonts/Comfortaa-OFL.txt"
cat > "$out/fonts/aliases.txt" <<'TABLE'
HoeflerText-Black.ttf fonts/EBGaramond12-Bold.otf
HoeflerText.ttf fonts/EBGaramond12-Regular.otf
ArialRoundedMT-Bold.ttf fonts/Comfortaa-Bold.ttf
TABLE
