#!/bin/bash
# The desktop host started straight into the first mission under Xvfb: a mouse drag from
# xdotool steers the craft, and a screenshot shows the battle.
# Usage: desktop_battle_xvfb.sh BUILD_DIR SOURCE_DIR [SHOTS_DIR]
set -u
build="$1"
keep="${3:-}"
bin="$build/bin/zorvanth"
work="$(mktemp -d)"
export ZORVANTH_DATA_DIR="$work/data"
export SDL_AUDIODRIVER=dummy
xvfb_pid=""
game_pid=""
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; [ -f "$work/err" ] && tail -5 "$work/err"; exit 1; }

[ -x "$bin" ] || fail "$bin not built"
"$bin" --difficulty nowhere --mission 1 >/dev/null 2>&1
[ $? -eq 2 ] || fail "an unknown difficulty must exit 2"

# The server picks a free display itself, so runs started side by side never share one.
exec {display_fd}>"$work/display"
Xvfb -displayfd "$display_fd" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
exec {display_fd}>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
display=":$(head -1 "$work/display")"
export DISPLAY="$display"

# 480 x 720 shows the 640 x 960 design area at 0.75.
"$bin" --window 480x720 --difficulty easy --mission 1 --seed 3 --touch-log "$work/touches.log" \
    >"$work/out" 2>"$work/err" &
game_pid=$!
wid="$(timeout 15 xdotool search --sync --name '^ZORVANTH$' | head -1)"
[ -n "$wid" ] || fail "the window did not open"
sleep 1.5

# Design (x, y) to window pixels.
px() { awk -v x="$1" 'BEGIN { printf "%d", x * 0.75 }'; }
py() { awk -v y="$1" 'BEGIN { printf "%d", 720 - y * 0.75 }'; }

# Press under the craft (320, 200), drag to (120, 300) and let go.
xdotool mousemove --window "$wid" "$(px 320)" "$(py 170)" mousedown 1
for i in $(seq 1 20); do
    x=$((320 - i * 10)); y=$((170 + i * 5))
    xdotool mousemove --window "$wid" "$(px $x)" "$(py $y)"
    sleep 0.05
done
sleep 2
xdotool mouseup 1
grep -q "touch id=0" "$work/touches.log" 2>/dev/null || fail "the press did not arrive as a touch"

import -window "$wid" "$work/screen.png" 2>/dev/null || fail "no screenshot"
mean="$(convert "$work/screen.png" -colorspace Gray -format '%[fx:mean]' info:)"
awk -v m="$mean" 'BEGIN { exit !(m > 0.05) }' || fail "the battle screen is black (mean $mean)"
echo "screenshot mean brightness $mean"
if [ -n "$keep" ]; then
    mkdir -p "$keep" && cp "$work/screen.png" "$keep/desktop_battle.png" && echo "screen: $keep/desktop_battle.png"
fi

kill -TERM "$game_pid"
for _ in $(seq 50); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
wait "$game_pid"
rc=$?
game_pid=""
[ $rc -eq 0 ] || fail "the game exited with $rc"
facts="$(tail -1 "$work/out")"
echo "$facts"
[[ "$facts" =~ scene=GameScene ]] || fail "not in a battle: $facts"
# The craft flies 30 points above the finger: it should be near (120, 300).
[[ "$facts" =~ fighter=(-?[0-9]+),(-?[0-9]+) ]] || fail "no craft in: $facts"
fx="${BASH_REMATCH[1]}"; fy="${BASH_REMATCH[2]}"
awk -v x="$fx" -v y="$fy" 'BEGIN { dx = x - 120; dy = y - 300; exit !(dx * dx + dy * dy < 40 * 40) }' ||
    fail "the craft is at ($fx, $fy), not following the drag to (120, 300)"
echo "PASS (craft at $fx,$fy)"
