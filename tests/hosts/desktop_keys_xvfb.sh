#!/bin/bash
# The desktop program under Xvfb with a window manager, played from the keyboard: a maximised
# landscape window reaches mission 1 through the menus' focus, the arrow keys steer the craft,
# Escape freezes the battle behind the pause overlay and brings it back, moving the focus to
# another window pauses and so does minimising, F12 saves a picture, F11 covers the screen and
# restores the window, the wheel and the arrows scroll the help page, the arrows set the music
# volume on the settings page, and Escape on the main menu asks before quitting.
# Usage: desktop_keys_xvfb.sh BUILD_DIR SOURCE_DIR [SHOTS_DIR]
source "$(dirname "${BASH_SOURCE[0]}")/lib/xvfb.sh"
bin="$build/bin/zorvanth"
need "$bin"

# facts: the running game's facts line (SIGUSR1 asks for it).
facts() {
    local before
    before="$(wc -l <"$work/out")"
    kill -USR1 "$game_pid"
    for _ in $(seq 50); do [ "$(wc -l <"$work/out")" -gt "$before" ] && break; sleep 0.05; done
    tail -1 "$work/out"
}
fact() { [[ "$1" =~ (^| )$2=([^ ]*) ]] && echo "${BASH_REMATCH[2]}"; }
craft_x() { local f; f="$(fact "$1" fighter)"; echo "${f%%,*}"; }
press() { xdotool key "$@"; sleep 0.8; }
hold() { xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"; sleep 0.2; }
geometry() { xdotool getwindowgeometry "$wid" | awk '/Geometry/ { print $2 }'; }
shot() { [ -n "$keep" ] && mkdir -p "$keep" && import -window root "$keep/desktop_keys_$1.png" 2>/dev/null; true; }

export XDG_PICTURES_DIR="$work/pictures"
xvfb_start 1280x720x24
wm_start
game_start
xdotool windowactivate --sync "$wid" 2>/dev/null
wmctrl -i -r "$wid" -b add,maximized_vert,maximized_horz
# A loaded machine takes its time to maximise: wait for it, up to five seconds.
for _ in $(seq 50); do
    size="$(geometry)"
    [ "${size%x*}" -gt 1000 ] 2>/dev/null && break
    sleep 0.1
done
[ "${size%x*}" -gt 1000 ] || fail "the window did not maximise ($size)"
sleep 0.5

# Main menu: NEW GAME; then the first difficulty (easy); then mission 1.
press Down; press Return
press Down; press Return
shot missions
press Down; press Return
# The battle loads behind a fade; on a busy machine that takes longer than the usual second.
for _ in $(seq 40); do
    f="$(facts)"
    [ "$(fact "$f" scene)" = GameScene ] && break
    sleep 0.5
done
[ "$(fact "$f" scene)" = GameScene ] && [ "$(fact "$f" mission)" = 1 ] && [ "$(fact "$f" difficulty)" = easy ] ||
    fail "the maximised window did not reach mission 1 of easy: $f"
shot battle

# The arrows steer; Shift slows the craft.
x0="$(craft_x "$f")"
hold Right 0.4
x1="$(craft_x "$(facts)")"
[ "$x1" -gt $((x0 + 120)) ] || fail "Right moved the craft from $x0 to $x1 only"
xdotool keydown shift; hold Left 0.4; xdotool keyup shift
x2="$(craft_x "$(facts)")"
moved=$((x1 - x2))
[ "$moved" -gt 40 ] && [ "$moved" -lt $((x1 - x0)) ] || fail "Shift+Left moved the craft $moved points (fast: $((x1 - x0)))"

# Escape freezes the battle behind the pause overlay; the arrows do nothing there.
press Escape
f="$(facts)"
[ "$(fact "$f" paused)" = yes ] && [ "$(fact "$f" pause_menu)" = yes ] || fail "Escape did not pause: $f"
x3="$(craft_x "$f")"
hold Right 0.4
[ "$(craft_x "$(facts)")" = "$x3" ] || fail "the craft moved behind the pause overlay"
shot paused
press Escape
f="$(facts)"
[ "$(fact "$f" paused)" = no ] || fail "Escape did not resume: $f"

# Another window takes the focus: the battle pauses.
xclock >/dev/null 2>&1 &
other=$!
owid="$(timeout 10 xdotool search --sync --name '^xclock$' | head -1)"
[ -n "$owid" ] || fail "no other window to move the focus to"
xdotool windowactivate "$owid" 2>/dev/null
sleep 0.3
xdotool windowfocus "$owid" 2>/dev/null
sleep 0.8
f="$(facts)"
kill "$other" 2>/dev/null
[ "$(fact "$f" pause_menu)" = yes ] || fail "losing the focus did not pause: $f"
xdotool windowactivate --sync "$wid" 2>/dev/null
sleep 0.5

# Minimised in play and restored: the battle comes back behind the pause overlay.
press Escape
[ "$(fact "$(facts)" paused)" = no ] || fail "Escape did not resume after the focus came back"
xdotool windowminimize --sync "$wid" 2>/dev/null
sleep 0.8
xdotool windowactivate --sync "$wid" 2>/dev/null
sleep 0.8
f="$(facts)"
[ "$(fact "$f" pause_menu)" = yes ] && [ "$(fact "$f" paused)" = yes ] || fail "minimising did not pause: $f"

# F12 writes the window's picture into the pictures folder and says where.
press F12
picture="$(sed -n 's/^zorvanth: screenshot saved to //p' "$work/out" | tail -1)"
[ -n "$picture" ] && [ "$(dirname "$picture")" = "$XDG_PICTURES_DIR/ZORVANTH" ] || fail "F12 saved no picture where asked: $picture"
[ "$(identify -format '%wx%h' "$picture")" = "$(geometry)" ] || fail "the screenshot is not the window's size"
require_bright "$picture" 0.03 "the F12 screenshot"

# F11 covers the whole screen; the choice is kept, so the next start is in fullscreen too,
# and F11 there gives back the window at the size it had.
wmctrl -i -r "$wid" -b remove,maximized_vert,maximized_horz
sleep 0.8
before="$(geometry)"
press F11
[ "$(geometry)" = 1280x720 ] || fail "F11 did not cover the screen ($(geometry))"
game_stop
grep -Eq "^fullscreen.*true" "$ZORVANTH_DATA_DIR/settings.txt" || fail "the fullscreen choice was not kept"
game_start
sleep 1
[ "$(geometry)" = 1280x720 ] || fail "the next start was not in fullscreen ($(geometry))"
xdotool windowactivate --sync "$wid" 2>/dev/null
press F11
[ "$(geometry)" = "$before" ] || fail "F11 again left the window at $(geometry), not $before"
game_stop

# Escape on the main menu asks first; YES (right of NO) quits, exit 0, saving. A fresh settings
# folder: no saved mission, so no question about continuing comes first.
# This one starts in fullscreen.
export ZORVANTH_DATA_DIR="$work/data2"
game_start --fullscreen
xdotool windowactivate --sync "$wid" 2>/dev/null
sleep 1
[ "$(geometry)" = 1280x720 ] || fail "--fullscreen opened a window of $(geometry)"

# HELP (second on the menu): the wheel turned towards the player moves the page on, wherever
# the pointer rests (here over BACK), and Up brings it back; Escape returns to the menu.
press Down; press Down; press Return
sleep 0.5
read -r wx wy ww wh < <(xdotool getwindowgeometry --shell "$wid" | awk -F= '/^(X|Y|WIDTH|HEIGHT)=/ { printf "%s ", $2 }')
xdotool mousemove $((wx + ww / 2)) $((wy + wh - 25))
xdotool click --repeat 3 --delay 50 5
sleep 0.5
page="$(fact "$(facts)" page)"
[ -n "$page" ] && [ "$page" -gt 100 ] || fail "the wheel did not move the help page on (page=$page)"
press Up
[ "$(fact "$(facts)" page)" -lt "$page" ] || fail "Up did not scroll the help page back"
press Escape
[ "$(fact "$(facts)" scene)" = MainMenuScene ] || fail "Escape did not leave the help page"

# The gear (last on the menu) opens the settings; the focus reaches the music slider (after
# TOUCH and RELATIVE) and Left steps it down by tenths; Escape goes back, saving.
for _ in 1 2 3 4 5; do xdotool key Down; sleep 0.15; done
press Return
for _ in 1 2 3; do xdotool key Down; sleep 0.15; done
for _ in 1 2 3; do xdotool key Left; sleep 0.15; done
press Escape
[ "$(fact "$(facts)" scene)" = MainMenuScene ] || fail "Escape did not leave the settings"
grep -Eq "^musicVolume.*0\.(7|69)" "$ZORVANTH_DATA_DIR/settings.txt" ||
    fail "three steps left did not set the music to 0.7: $(grep musicVolume "$ZORVANTH_DATA_DIR/settings.txt")"

press Escape
kill -0 "$game_pid" 2>/dev/null || fail "Escape quit without asking"
press Right; press Right; press Return
for _ in $(seq 50); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game_pid" 2>/dev/null && fail "YES did not quit"
wait "$game_pid"; rc=$?; game_pid=""
[ $rc -eq 0 ] || fail "quitting from the menu exited $rc"
[ -f "$ZORVANTH_DATA_DIR/settings.txt" ] || fail "nothing was saved on quitting"
echo PASS
