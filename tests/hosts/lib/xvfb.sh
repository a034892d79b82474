# Sourced by the desktop host tests under Xvfb, over lib/common.sh: a private X server, the
# game's window, screenshots and a clean stop. Set $bin (the game) before game_start.
# Gives what common.sh gives, and xvfb_start, wm_start, game_start, game_window, game_stop,
# screen_mean, require_bright.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
export SDL_AUDIODRIVER=dummy
xvfb_pid=""
game_pid=""
wm_pid=""
xvfb_cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap xvfb_cleanup EXIT

# xvfb_start WxHxD: the server picks a free display itself, so runs started side by side never
# share one. Sets and exports DISPLAY.
xvfb_start() {
    local display_fd
    exec {display_fd}>"$work/display"
    Xvfb -displayfd "$display_fd" -screen 0 "$1" -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    exec {display_fd}>&-
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    [ -s "$work/display" ] || fail "Xvfb did not start"
    display=":$(head -1 "$work/display")"
    export DISPLAY="$display"
}

# A window manager on the server (maximise, fullscreen and focus as a player has them).
wm_start() {
    command -v openbox >/dev/null || fail "openbox is not installed (scripts/deps.txt)"
    HOME="$work" openbox --sm-disable >/dev/null 2>&1 &
    wm_pid=$!
    for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && return; sleep 0.1; done
    fail "the window manager did not start"
}

# Waits for the game's window; sets $wid.
game_window() {
    wid="$(timeout 15 xdotool search --sync --name '^ZORVANTH$' | head -1)"
    [ -n "$wid" ] || fail "the window did not open"
}

# game_start ARGS...: runs the game in the background, output appended to $work/out and
# $work/err, and waits for its window.
game_start() {
    "$bin" "$@" >>"$work/out" 2>>"$work/err" &
    game_pid=$!
    game_window
}

# SDL turns SIGTERM into a quit: the game saves through its background hook and must exit 0.
game_stop() {
    kill -TERM "$game_pid"
    for _ in $(seq 50); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
    wait "$game_pid"
    local rc=$?
    game_pid=""
    [ $rc -eq 0 ] || fail "the game exited with $rc"
}

# Mean grey level (0-1) of an image.
screen_mean() { convert "$1" -colorspace Gray -format '%[fx:mean]' info:; }

# require_bright IMAGE MIN WHAT: fails unless the image's mean grey is above MIN.
require_bright() {
    local mean
    mean="$(screen_mean "$1")"
    awk -v m="$mean" -v t="$2" 'BEGIN { exit !(m > t) }' || fail "$3 is black (mean $mean)"
    echo "screenshot mean brightness $mean"
}
