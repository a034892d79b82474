#!/bin/bash
# The desktop's demo under Xvfb: the main menu left alone for 30 seconds starts a battle the
# autopilot plays by touch; a click or a key goes back to the menu, and nothing of the demo is
# saved.
# Usage: desktop_demo_xvfb.sh BUILD_DIR SOURCE_DIR [SHOTS_DIR]
source "$(dirname "${BASH_SOURCE[0]}")/lib/xvfb.sh"
bin="$build/bin/zorvanth"
need "$bin"
xvfb_start 1280x1024x24
game_start --window 480x720 --seed 2 --touch-log "$work/touches.log"

# Untouched, the menu waits 30 s, then the demo's loading screen and battle follow.
for _ in $(seq 60); do
    grep -q "touch id=30" "$work/touches.log" 2>/dev/null && break
    sleep 1
done
grep -q "touch id=30" "$work/touches.log" 2>/dev/null || fail "no demo: the autopilot's finger never came down"
first="$(grep -m1 -n "touch id=" "$work/touches.log" | cut -d: -f1)"
[ "$(sed -n "${first}p" "$work/touches.log" | grep -c "id=30")" -eq 1 ] || fail "a touch came before the demo's"
sleep 3
import -window "$wid" "$work/demo.png" 2>/dev/null || fail "no screenshot"
require_bright "$work/demo.png" 0.03 "the demo battle"
[ -n "$keep" ] && mkdir -p "$keep" && cp "$work/demo.png" "$keep/desktop_demo.png"

# A click anywhere (here where the pause button is) ends the demo and reaches nothing else.
xdotool mousemove --window "$wid" 20 20 click 1
sleep 4
demo_touches="$(grep -c "touch id=30" "$work/touches.log")"

# The next demo ends by a key: Space, which on the menu would press the focused button.
for _ in $(seq 45); do
    [ "$(grep -c "touch id=30" "$work/touches.log")" -gt "$demo_touches" ] && break
    sleep 1
done
[ "$(grep -c "touch id=30" "$work/touches.log")" -gt "$demo_touches" ] || fail "no second demo after the click"
sleep 1
xdotool key --window "$wid" space
sleep 4
game_stop
facts="$(tail -1 "$work/out")"
echo "$facts"
[[ "$facts" =~ scene=MainMenuScene ]] || fail "the click and the key did not bring the main menu back: $facts"
[[ "$facts" =~ battle=none ]] || fail "a battle is still up: $facts"
settings="$ZORVANTH_DATA_DIR/settings.txt"
if [ -f "$settings" ]; then
    grep -q "Continue" "$settings" && fail "the demo unlocked a mission: $(cat "$settings")"
    grep -q "HighScores" "$settings" && fail "the demo entered a high score: $(cat "$settings")"
    grep -Eq "^gameMission\si\s[1-9]" "$settings" && fail "the demo left a saved game: $(cat "$settings")"
fi
echo "PASS"
