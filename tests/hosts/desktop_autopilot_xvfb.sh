#!/bin/bash
# --autopilot in the desktop window under Xvfb: its finger plays the battle through the same
# touch path as the mouse; a bad skill is refused; a replay being watched is left to itself.
# Usage: desktop_autopilot_xvfb.sh BUILD_DIR SOURCE_DIR
source "$(dirname "${BASH_SOURCE[0]}")/lib/xvfb.sh"
bin="$build/bin/zorvanth"
headless="$build/bin/zorvanth-headless"
need "$bin" "$headless"
for bad in 2 -1 nan; do
    "$bin" --autopilot "$bad" >/dev/null 2>&1
    [ $? -eq 2 ] || fail "--autopilot $bad must exit 2"
done
"$bin" --help | grep -q -- "--autopilot" || fail "--help does not list --autopilot"

xvfb_start 1280x1024x24
game_start --window 480x720 --difficulty easy --mission 1 --seed 4 --autopilot 0.5 --touch-log "$work/touches.log"
sleep 5
game_stop
facts="$(tail -1 "$work/out")"
echo "$facts"
grep -q "touch id=30" "$work/touches.log" 2>/dev/null || fail "the autopilot's finger never came down"
grep -q "touch id=0 " "$work/touches.log" && fail "a mouse touch came from nowhere"
[[ "$facts" =~ autopilot=0.50 ]] || fail "the skill is not in the facts: $facts"
[[ "$facts" =~ battle=running ]] || fail "the battle is not running: $facts"
[[ "$facts" =~ lives=[1-9] ]] || fail "the autopilot lost every life in 5 s: $facts"

# Watching a replay of an untouched battle, the autopilot keeps its finger up.
"$headless" --null-renderer --difficulty easy --mission 1 --seed 4 --frames 240 --record "$work/idle.replay" \
    >/dev/null 2>>"$work/err" || fail "recording failed"
rm -f "$work/touches.log"
game_start --window 320x480 --replay "$work/idle.replay" --autopilot --touch-log "$work/touches.log"
sleep 3
game_stop
grep -q "touch id=" "$work/touches.log" 2>/dev/null && fail "a touch reached a replay: $(head -1 "$work/touches.log")"
echo "PASS"
