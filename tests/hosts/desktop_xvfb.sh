#!/bin/bash
# The desktop host under Xvfb: the window opens, a click arrives as a touch at the right
# design point under the no-border scaling at two window sizes of different aspect (the
# second reached by resizing the running window), a screenshot shows the game, and closing
# saves and quits cleanly.
# Usage: desktop_xvfb.sh BUILD_DIR SOURCE_DIR
set -u
build="$1"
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
"$bin" --help | grep -q -- --window || fail "--help does not mention --window"

# A display number nobody uses.
for n in $(seq 91 140); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || { display=":$n"; break; }
done
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY="$display"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done 2>/dev/null
[ -e "/tmp/.X11-unix/X${display#:}" ] || fail "Xvfb did not start"

log="$work/touches.log"
"$bin" --window 480x960 --touch-log "$log" >"$work/out" 2>"$work/err" &
game_pid=$!
wid="$(timeout 15 xdotool search --sync --name '^ZORVANTH$' | head -1)"
[ -n "$wid" ] || fail "the window did not open"

# Design point expected for a click at window pixel (x, y) in a W x H frame, 640 x 960 design.
expect() {
    awk -v W="$1" -v H="$2" -v x="$3" -v y="$4" 'BEGIN {
        s = W / 640; if (H / 960 > s) s = H / 960;
        printf "%.2f %.2f\n", (x - (W - 640 * s) / 2) / s, ((H - y) - (H - 960 * s) / 2) / s }'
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
mean="$(convert "$shot" -colorspace Gray -format '%[fx:mean]' info:)"
awk -v m="$mean" 'BEGIN { exit !(m > 0.002) }' || fail "the screen is black (mean $mean)"
echo "screenshot mean brightness $mean"

# SDL turns SIGTERM into a quit: the game saves through its background hook and exits 0.
kill -TERM "$game_pid"
for _ in $(seq 50); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
wait "$game_pid"
rc=$?
game_pid=""
[ $rc -eq 0 ] || fail "the game exited with $rc"
[ -f "$ZORVANTH_DATA_DIR/settings.txt" ] || fail "closing did not save the settings"
echo "PASS"
