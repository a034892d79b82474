#!/bin/bash
# A replay played back saves nothing over the player's own game: not the high score of its game
# over, not the unlock and check point of its clear (headless), not its control mode when the
# window watching it closes (desktop). The same battles played for real do save, which shows
# the check would see it.
# Usage: replay_saves_nothing_xvfb.sh BUILD_DIR SOURCE_DIR
source "$(dirname "${BASH_SOURCE[0]}")/lib/xvfb.sh"
bin="$build/bin/zorvanth"
headless="$build/bin/zorvanth-headless"
need "$bin" "$headless"

# settings FOLDER RELATIVE: a settings file as the game keeps one.
settings() {
    mkdir -p "$1"
    printf 'zorvanth-settings 1\nrelativeControl\tb\t%s\neasyHighScores1\ti\t50\nhardHighScores1\ti\t50\ngameMission\ti\t3\ngameDifficulty\ts\tnormal\nend 5\n' \
        "$2" >"$1/settings.txt"
}

# Recorded in relative control by a player whose settings take what the battles give.
settings "$work/recorder" true
record() {
    ZORVANTH_DATA_DIR="$work/recorder" "$headless" --null-renderer --seed 5 --until-end --frames 30000 \
        --record "$work/$1.replay" "${@:2}" >>"$work/out" 2>>"$work/err" || fail "recording $1 failed"
}
record cleared --difficulty easy --mission 1 --autopilot
record over --difficulty hard --mission 5
grep -q '^control relative' "$work/cleared.replay" || fail "the replay is not in relative control"
grep -q '^end .*outcome=cleared' "$work/cleared.replay" || fail "the autopilot did not clear easy 1: $(tail -1 "$work/cleared.replay")"
grep -q '^end .*outcome=game_over' "$work/over.replay" || fail "idle hard 5 was not lost: $(tail -1 "$work/over.replay")"
# The clear unlocks the next mission; the game over's score enters the table below or above 50.
for key in easyContinue hardHighScores2; do
    grep -q "^$key" "$work/recorder/settings.txt" || fail "the battles played for real did not save $key"
done

# The player's own game, in absolute control.
settings "$work/player" false
cp "$work/player/settings.txt" "$work/before.txt"
export ZORVANTH_DATA_DIR="$work/player"
for name in cleared over; do
    out="$("$headless" --null-renderer --replay "$work/$name.replay" 2>>"$work/err")" || fail "$name did not replay: $out"
    echo "$name: $out"
    cmp -s "$work/before.txt" "$work/player/settings.txt" ||
        fail "replaying $name changed the settings: $(diff "$work/before.txt" "$work/player/settings.txt")"
done

# Watching in the window and closing it part way: the close saves, but not the replay's state.
xvfb_start 1280x1024x24
game_start --window 320x480 --replay "$work/cleared.replay"
sleep 2
game_stop
grep -q 'scene=GameScene' "$work/out" || fail "the replay was not shown: $(tail -1 "$work/out")"
cmp -s "$work/before.txt" "$work/player/settings.txt" ||
    fail "closing the replay's window changed the settings: $(diff "$work/before.txt" "$work/player/settings.txt")"
echo "PASS"
