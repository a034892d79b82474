#!/bin/bash
# A battle played with the mouse in the desktop window and recorded, then verified frame by
# frame on the headless host (with and without GL) and shown again in the window.
# Usage: replay_desktop_xvfb.sh BUILD_DIR SOURCE_DIR
source "$(dirname "${BASH_SOURCE[0]}")/lib/xvfb.sh"
bin="$build/bin/zorvanth"
headless="$build/bin/zorvanth-headless"
need "$bin" "$headless"
"$bin" --record "$work/menu.txt" >/dev/null 2>&1
[ $? -eq 2 ] || fail "--record without a battle must exit 2"

xvfb_start 1280x1024x24
game_start --window 480x720 --difficulty easy --mission 1 --record "$work/desk.txt" --events "$work/desk.events"
sleep 1
px() { awk -v x="$1" 'BEGIN { printf "%d", x * 0.75 }'; }
py() { awk -v y="$1" 'BEGIN { printf "%d", 720 - y * 0.75 }'; }
xdotool mousemove --window "$wid" "$(px 320)" "$(py 170)" mousedown 1
for i in $(seq 1 30); do
    x=$((320 + (i % 10 - 5) * 25)); y=$((170 + i * 4))
    xdotool mousemove --window "$wid" "$(px $x)" "$(py $y)"
    sleep 0.1
done
xdotool mouseup 1
sleep 1.5
game_stop

[ -s "$work/desk.txt" ] || fail "no replay was written"
grep -q '^end frames=[0-9]* outcome=quit ' "$work/desk.txt" || fail "the replay has no ending: $(tail -2 "$work/desk.txt")"
grep -q '^b 1 0 ' "$work/desk.txt" || fail "the mouse press is not in the replay"
grep -q '^c 60 ' "$work/desk.txt" || fail "no digest in the replay"

for renderer in --null-renderer ""; do
    out="$("$headless" $renderer --replay "$work/desk.txt" --events "$work/replayed.events" 2>"$work/err")" ||
        fail "the desktop battle did not replay ${renderer:-with GL}: $(cat "$work/err")"
    echo "$out"
    [[ "$out" =~ ^replay:\ frames=[0-9]+\ score=[0-9]+\ outcome=quit\ digests=[1-9] ]] || fail "unexpected summary: $out"
    cmp -s "$work/desk.events" "$work/replayed.events" || fail "the replayed battle logged other events"
done

# Watching it in the window: the window opens and the replay ends by itself.
"$bin" --replay "$work/desk.txt" >"$work/watch.out" 2>>"$work/err" &
game_pid=$!
game_window
for _ in $(seq 150); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
wait "$game_pid" || fail "watching the replay failed"
game_pid=""
grep -q 'scene=GameScene' "$work/watch.out" || fail "the replay was not shown as a battle: $(cat "$work/watch.out")"
echo "PASS"
