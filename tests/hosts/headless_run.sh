#!/bin/bash
# The headless host: options, the facts line, the screenshot, the null renderer.
# Usage: headless_run.sh BUILD_DIR SOURCE_DIR
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
bin="$build/bin/zorvanth-headless"
need "$bin"

"$bin" --help >"$work/help" || fail "--help did not exit 0"
for opt in --size --dt --frames --seed --screenshot --null-renderer --touches --difficulty --mission --help; do
    grep -q -- "$opt" "$work/help" || fail "--help does not mention $opt"
done

"$bin" --frames 2 --bogus >/dev/null 2>&1
[ $? -eq 2 ] || fail "an unknown option must exit 2"
mkfifo "$work/fifo"
for bad in "--size 10" "--size 640x" "--size 8193x960" "--size 16384x16384" "--dt -1" "--dt 1e-300" \
           "--dt nan" "--frames x" "--seed" "--touches /etc" "--touches /dev/null" "--touches $work/fifo"; do
    # shellcheck disable=SC2086
    "$bin" $bad >/dev/null 2>&1
    [ $? -eq 2 ] || fail "bad value '$bad' must exit 2"
done

# A drawn run: the facts line and a PNG of the requested size.
out="$("$bin" --size 320x480 --frames 30 --dt 0.02 --seed 7 --screenshot "$work/shot.png")" || fail "drawn run failed"
echo "$out"
[[ "$out" =~ ^frames=30\ scene=[A-Za-z_:0-9]+\ draw_calls=([0-9]+) ]] || fail "facts line malformed: $out"
[ "${BASH_REMATCH[1]}" -gt 0 ] || fail "no draw calls in the last frame"
[[ "$out" =~ \ scene=MainMenuScene\  ]] || fail "the game did not start on its main menu: $out"
[[ "$out" =~ \ score=0\ lives=3\ bombs=3\ difficulty=easy\ mission=0$ ]] || fail "game facts missing: $out"
[ -s "$work/shot.png" ] || fail "no screenshot"
size="$(identify -format '%wx%h' "$work/shot.png" 2>/dev/null)"
[ "$size" = "320x480" ] || fail "screenshot is $size, expected 320x480"
mean="$(convert "$work/shot.png" -colorspace Gray -format '%[fx:mean]' info:)"
awk -v m="$mean" 'BEGIN { exit !(m > 0.005) }' || fail "screenshot is black (mean $mean)"

# The same run without GL, and two seeded runs agree.
a="$("$bin" --null-renderer --frames 30 --seed 7)" || fail "null renderer run failed"
b="$("$bin" --null-renderer --frames 30 --seed 7)"
[[ "$a" =~ ^frames=30\  ]] || fail "null run facts: $a"
[ "$a" = "$b" ] || fail "seeded runs differ: '$a' vs '$b'"
# Straight into a battle: the facts name it.
c="$("$bin" --null-renderer --frames 10 --difficulty hard --mission 2)" || fail "battle run failed"
[[ "$c" =~ \ scene=GameScene\ .*\ battle=running\ .*\ difficulty=hard\ mission=2$ ]] || fail "battle facts: $c"
# No asset folder, or a mission whose settings are damaged: one line naming it and exit 1.
ZORVANTH_ASSETS="$work/nothing" "$bin" --null-renderer --frames 1 >/dev/null 2>"$work/err"
[ $? -eq 1 ] || fail "a missing asset folder must exit 1"
grep -q "asset folder $work/nothing" "$work/err" || fail "the missing folder is not named: $(cat "$work/err")"
assets="${ZORVANTH_ASSETS:-$2/assets}"
mkdir -p "$work/assets/Path"
for d in "$assets"/*; do [ "$(basename "$d")" = Path ] || ln -s "$d" "$work/assets/"; done
for d in "$assets"/Path/*; do cp -r "$d" "$work/assets/Path/"; done
printf '<settings><miss_info><miss id="0"' > "$work/assets/Path/easy/GameSettings.xml"
ZORVANTH_ASSETS="$work/assets" "$bin" --null-renderer --frames 600 --difficulty easy --mission 1 >/dev/null 2>"$work/err"
[ $? -eq 1 ] || fail "a battle without its mission data must not run"
grep -q "Path/easy/GameSettings.xml" "$work/err" || fail "the damaged mission file is not named: $(cat "$work/err")"
"$bin" --null-renderer --frames 1 --screenshot "$work/none.png" >/dev/null 2>&1
[ $? -ne 0 ] || fail "a screenshot without pixels must be reported as a failure"
echo "PASS"
