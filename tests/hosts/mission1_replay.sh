#!/bin/bash
# The first mission played headless by the autopilot through the touch path, boss and all, to
# the mission-complete screen, twice with the same seed: both runs must end the same way with
# the same score.
# Usage: mission1_replay.sh BUILD_DIR SOURCE_DIR
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
bin="$build/bin/zorvanth-headless"
need "$bin"

run() {
    # A fresh settings folder each time: nothing carries over between the runs.
    rm -rf "$work/data"
    ZORVANTH_DATA_DIR="$work/data" "$bin" --null-renderer --difficulty easy --mission 1 --seed 11 \
        --frames 40000 --until-end --autopilot 1
}

first="$(run)" || fail "first run failed"
echo "$first"
[[ "$first" =~ battle=complete ]] || fail "the mission did not complete: $first"
[[ "$first" =~ score=([0-9]+) ]] || fail "no score in: $first"
score="${BASH_REMATCH[1]}"
[ "$score" -gt 0 ] || fail "nothing was shot down"
second="$(run)" || fail "second run failed"
[ "$first" = "$second" ] || fail "the same seed played differently: '$first' vs '$second'"

# A lost battle run to its end: the facts keep the score the run ended with, the frame it ended
# on agrees with the event log, and the log is the same on a second run.
sweep="$src/tests/hosts/sweep_touches.txt"
lost() {
    rm -rf "$work/data"
    ZORVANTH_DATA_DIR="$work/data" "$bin" --null-renderer --difficulty hard --mission 6 --seed 5 \
        --touches "$sweep" --until-end --events "$work/$1"
}
over="$(lost events1.txt)" || fail "the lost battle failed"
echo "$over"
[[ "$over" =~ battle=gameover\ score=([0-9]+).*ended=([0-9]+) ]] || fail "no game over with its end: $over"
final="${BASH_REMATCH[1]}"; ended="${BASH_REMATCH[2]}"
[ "$final" -gt 0 ] || fail "the final score was dropped: $over"
[ "$(tail -1 "$work/events1.txt")" = "$ended $(awk -v f="$ended" 'END { print $2 }' "$work/events1.txt") game_over score=$final" ] ||
    fail "the event log ends otherwise: $(tail -1 "$work/events1.txt")"
grep -q ' life_lost cause=' "$work/events1.txt" || fail "no life lost with its cause in the log"
lost events2.txt >/dev/null || fail "the second lost battle failed"
cmp -s "$work/events1.txt" "$work/events2.txt" || fail "the same seed logged other events"

# Scripts that are not understood are refused, not half played.
printf '0.5 began 320 170\n1.0 pressed 320 200\n' >"$work/bad.txt"
"$bin" --null-renderer --difficulty easy --mission 1 --touches "$work/bad.txt" >/dev/null 2>&1
[ $? -eq 2 ] || fail "an unknown touch phase must exit 2"
"$bin" --null-renderer --difficulty nowhere --mission 1 >/dev/null 2>&1
[ $? -eq 2 ] || fail "an unknown difficulty must exit 2"
"$bin" --null-renderer --difficulty easy --mission 42 --frames 2 >/dev/null 2>&1
[ $? -ne 0 ] || fail "a mission without a battle must be reported"
echo "PASS (final score $score)"
