#!/bin/bash
# The desktop host started straight into the first mission under Xvfb: a mouse drag from
# xdotool steers the craft, and a screenshot shows the battle.
# Usage: desktop_battle_xvfb.sh BUILD_DIR SOURCE_DIR [SHOTS_DIR]
source "$(dirname "${BASH_SOURCE[0]}")/lib/xvfb.sh"
bin="$build/bin/zorvanth"
need "$bin"
"$bin" --difficulty nowhere --mission 1 >/dev/null 2>&1
[ $? -eq 2 ] || fail "an unknown difficulty must exit 2"

xvfb_start 1280x1024x24

# 480 x 720 shows the 640 x 960 design area at 0.75.
game_start --window 480x720 --difficulty easy --mission 1 --seed 3 --touch-log "$work/touches.log"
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
require_bright "$work/screen.png" 0.05 "the battle screen"
if [ -n "$keep" ]; then
    mkdir -p "$keep" && cp "$work/screen.png" "$keep/desktop_battle.png" && echo "screen: $keep/desktop_battle.png"
fi

game_stop
facts="$(tail -1 "$work/out")"
echo "$facts"
[[ "$facts" =~ scene=GameScene ]] || fail "not in a battle: $facts"
# The craft flies 30 points above the finger: it should be near (120, 300).
[[ "$facts" =~ fighter=(-?[0-9]+),(-?[0-9]+) ]] || fail "no craft in: $facts"
fx="${BASH_REMATCH[1]}"; fy="${BASH_REMATCH[2]}"
awk -v x="$fx" -v y="$fy" 'BEGIN { dx = x - 120; dy = y - 300; exit !(dx * dx + dy * dy < 40 * 40) }' ||
    fail "the craft is at ($fx, $fy), not following the drag to (120, 300)"
echo "PASS (craft at $fx,$fy)"
