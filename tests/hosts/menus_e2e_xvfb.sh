#!/bin/bash
# The whole way through the game on the real desktop program under Xvfb, driven only by mouse
# clicks and drags: main menu, new game, easy, mission 1, a few seconds of play, pause,
# settings, music volume down, back, resume, pause, quit, confirm; then a second launch that
# offers to continue the saved mission. A screenshot is taken of every screen, and the
# settings file on disk must hold the new music volume.
# Usage: menus_e2e_xvfb.sh BUILD_DIR SOURCE_DIR [SHOTS_DIR]
source "$(dirname "${BASH_SOURCE[0]}")/lib/xvfb.sh"
bin="$build/bin/zorvanth"
shots="${keep:-$work/shots}"
mkdir -p "$shots"
settings="$ZORVANTH_DATA_DIR/settings.txt"
need "$bin"
headless="$build/bin/zorvanth-headless"
if [ -x "$headless" ]; then
    first="$("$headless" --null-renderer --frames 2 2>/dev/null | sed -E 's/.*scene=([^ ]+).*/\1/')"
    [ "$first" = "MainMenuScene" ] || fail "the hosts start on '$first', not on the main menu"
fi

# The window shows the 640 x 960 design area at three quarters, uncropped.
W=480; H=720
px() { awk -v v="$1" 'BEGIN { printf "%d", v * 0.75 }'; }
py() { awk -v v="$1" 'BEGIN { printf "%d", (960 - v) * 0.75 }'; }
size_of() { identify -format '%w %h' "$src/assets/Images/$1"; }
# Centre y (design) of item INDEX of a vertical menu of COUNT items of height H about CENTRE.
column_y() { awk -v n="$1" -v i="$2" -v h="$3" -v c="$4" 'BEGIN { print c + n * h / 2 - h / 2 - i * h }'; }

click() {
    xdotool mousemove --window "$wid" "$(px "$1")" "$(py "$2")" mousedown 1
    sleep 0.08
    xdotool mouseup 1
    sleep "${3:-0.5}"
}
drag() {  # x1 y1 x2 y2 (design points), in small steps so every motion is seen
    local i x y
    xdotool mousemove --window "$wid" "$(px "$1")" "$(py "$2")" mousedown 1
    sleep 0.1
    for i in $(seq 1 12); do
        x=$(awk -v a="$1" -v b="$3" -v i="$i" 'BEGIN { print a + (b - a) * i / 12 }')
        y=$(awk -v a="$2" -v b="$4" -v i="$i" 'BEGIN { print a + (b - a) * i / 12 }')
        xdotool mousemove --window "$wid" "$(px "$x")" "$(py "$y")"
        sleep 0.04
    done
    xdotool mouseup 1
    sleep 0.3
}
n=0
shot() {
    n=$((n + 1))
    local file
    file="$shots/$(printf '%02d' "$n")_$1.png"
    import -window "$wid" "$file" 2>/dev/null || fail "no screenshot of $1"
    echo "screen: $file"
    last_shot="$file"
}
# Mean colour of a design-point square of the last screenshot, as "r g b" (0-255).
colour_at() {
    convert "$last_shot" -crop "20x20+$(px "$1")+$(py "$2")" -resize 1x1\! -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]' info:
}
near() {  # "r g b" "r g b" tolerance
    awk -v a="$1" -v b="$2" -v t="$3" 'BEGIN { split(a, x, " "); split(b, y, " ");
        for (i = 1; i <= 3; i++) { d = x[i] - y[i]; if (d < -t || d > t) exit 1 } }'
}

start_game() {
    game_start --window "${W}x${H}"
    sleep 1.5
}

xvfb_start 1024x800x24

read -r _ bh <<<"$(size_of buttons/newGameButton.png)"
read -r pw ph <<<"$(size_of buttons/settingsBg.png)"
read -r tw _ <<<"$(size_of sliderTrack.png)"
read -r pw_ ph_ <<<"$(size_of buttons/pause.png)"
read -r nw nh <<<"$(size_of buttons/noButton.png)"
read -r yw _ <<<"$(size_of buttons/yesButton.png)"
yes_x=$(awk -v a="$nw" -v b="$yw" 'BEGIN { print 320 + (a + 5 + b) / 2 - b / 2 }')

# --- first launch: no saved game ---
start_game
shot main_menu
click 320 "$(column_y 4 0 "$bh" 480)" 1.0           # new game
shot new_game
click 320 "$(column_y 5 0 "$bh" 480)" 1.0           # easy
shot missions_easy
click 320 "$(column_y 6 0 "$bh" 520)" 1.0           # mission 1
shot loading_mission_1
near "$(colour_at 60 900)" "10 20 60" 12 || fail "mission 1's loading screen not shown ($(colour_at 60 900))"
sleep 2.5
shot battle
drag 320 200 220 320
drag 220 320 420 300
sleep 1.0
shot battle_played
click "$(awk -v w="$pw_" 'BEGIN { print w / 2 }')" "$(awk -v h="$ph_" 'BEGIN { print 960 - h / 2 }')" 0.5   # pause
shot pause
click 320 "$(column_y 4 2 "$bh" 480)" 0.6           # settings
shot settings
# The desktop's four comfort rows (62 points each) lift the panel by half their height; BACK
# sits below the last row.
panel_y=$((480 + 4 * 62 / 2))
knob_x=$(awk -v t="$tw" 'BEGIN { print 320 - 600 / 2 + 370 + t / 2 }')
music_y=$(awk -v h="$ph" -v c="$panel_y" 'BEGIN { print c - h / 2 + 190 }')
low_x=$(awk -v t="$tw" 'BEGIN { print 320 - 300 + 370 - t / 2 + t * 0.3 }')
drag "$knob_x" "$music_y" "$low_x" "$music_y"
shot settings_music_lowered
click 320 "$(awk -v h="$ph" -v c="$panel_y" 'BEGIN { print c - h / 2 - 45 - 3 * 62 - 95 }')" 0.6   # back
shot pause_again
grep -q 'musicVolume' "$settings" || fail "back did not save the settings"
click 320 "$(column_y 4 0 "$bh" 480)" 1.0           # resume
shot battle_resumed
click "$(awk -v w="$pw_" 'BEGIN { print w / 2 }')" "$(awk -v h="$ph_" 'BEGIN { print 960 - h / 2 }')" 0.5
click 320 "$(column_y 4 3 "$bh" 480)" 0.5           # quit
shot are_you_sure
click "$yes_x" 420 0.3                              # yes
shot loading_main_menu
near "$(colour_at 60 900)" "0 0 0" 6 || fail "the black loading screen was not shown"
sleep 1.8
shot main_menu_with_continue
game_stop

volume="$(awk -F'[ =\t]+' '/musicVolume/ { print $NF }' "$settings" | tr -dc '0-9.')"
awk -v v="$volume" 'BEGIN { exit !(v > 0.2 && v < 0.4) }' || fail "settings file holds music volume '$volume', expected about 0.3"
echo "music volume on disk: $volume"
grep -Eq 'gameMission.*1' "$settings" || fail "the mission was not saved"

# --- second launch: the saved mission is offered ---
start_game
shot continue_question
click "$yes_x" 420 0.9
shot loading_saved_mission
near "$(colour_at 60 900)" "10 20 60" 12 || fail "yes did not lead to the saved mission ($(colour_at 60 900))"
game_stop
echo "PASS ($n screenshots in $shots)"
