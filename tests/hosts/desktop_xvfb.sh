#!/bin/bash
# The desktop host under Xvfb: the window opens, a click arrives as a touch at the right
# design point under the desktop's letterboxed scaling (the whole design area shown, bars
# where the window's shape differs) at two window sizes of different aspect (the
# second reached by resizing the running window), a screenshot shows the game, closing
# saves and quits cleanly, and the next start opens the window at the size it was left at.
# Usage: desktop_xvfb.sh BUILD_DIR SOURCE_DIR
source "$(dirname "${BASH_SOURCE[0]}")/lib/xvfb.sh"
bin="$build/bin/zorvanth"
need "$bin"
"$bin" --help | grep -q -- --window || fail "--help does not mention --window"

xvfb_start 1280x1024x24

log="$work/touches.log"
game_start --window 480x960 --touch-log "$log"

# The design area is chosen at launch: 480 x 960 is taller than the 1.8 rule, so it gets a
# 640 x 1280 design that fits it; the resize to 800 x 600 keeps it, with bars beside it.
DH=1280
# Design point expected for a click at window pixel (x, y) in a W x H frame.
expect() {
    awk -v W="$1" -v H="$2" -v x="$3" -v y="$4" -v D="$DH" 'BEGIN {
        s = W / 640; if (H / D < s) s = H / D;
        printf "%.2f %.2f\n", (x - (W - 640 * s) / 2) / s, ((H - y) - (H - D * s) / 2) / s }'
}

# Clicks at (x, y) and waits until the log has one more touch; prints its design point.
click_and_read() {
    local before after
    before="$(wc -l <"$log" 2>/dev/null || echo 0)"
    xdotool mousemove --window "$wid" "$1" "$2" click 1
    for _ in $(seq 50); do
        after="$(wc -l <"$log" 2>/dev/null || echo 0)"
        [ "$after" -gt "$before" ] && break
        sleep 0.1
    done
    [ "$after" -gt "$before" ] || return 1
    tail -1 "$log" | sed -E 's/.*design=([-0-9.]+),([-0-9.]+).*/\1 \2/'
}

check_size() {
    local W="$1" H="$2" x y got want
    for _ in $(seq 50); do
        [ "$(xdotool getwindowgeometry "$wid" | awk '/Geometry/ {print $2}')" = "${W}x${H}" ] && break
        sleep 0.1
    done
    sleep 0.3  # let the game see the new size
    for point in "$((W / 4)) $((H * 3 / 4))" "$((W - 5)) 5"; do
        read -r x y <<<"$point"
        got="$(click_and_read "$x" "$y")" || fail "no touch logged for a click at $x,$y in ${W}x${H}"
        want="$(expect "$W" "$H" "$x" "$y")"
        awk -v g="$got" -v w="$want" 'BEGIN { split(g, a, " "); split(w, b, " ");
            dx = a[1] - b[1]; dy = a[2] - b[2]; exit !(dx * dx + dy * dy < 2.0) }' ||
            fail "click at $x,$y in ${W}x${H}: touch at ($got), expected ($want)"
        echo "window ${W}x${H}: click $x,$y -> design $got (expected $want)"
    done
}

check_size 480 960
xdotool windowsize "$wid" 800 600
check_size 800 600

import -window root "$work/screen.png" 2>/dev/null || xwd -root -silent -display "$display" >"$work/screen.xwd"
shot="$work/screen.png"
[ -s "$shot" ] || shot="$work/screen.xwd"
[ -s "$shot" ] || fail "no screenshot"
require_bright "$shot" 0.002 "the screen"

game_stop
[ -f "$ZORVANTH_DATA_DIR/settings.txt" ] || fail "closing did not save the settings"

# Started again without --window, the window comes back at the size it was left at.
game_start
sleep 0.5
size="$(xdotool getwindowgeometry "$wid" | awk '/Geometry/ {print $2}')"
game_stop
[ "$size" = 800x600 ] || fail "the window came back at $size, not the 800x600 it was left at"
echo "PASS"
