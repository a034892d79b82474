#!/bin/bash
# Allocations in battle once it is warm (from 3 s of game time on), counted by the headless
# host: the golden replays, whole missions by the autopilot, bosses included, and the endless
# mode played to its end. Enemies, their paths, hit shapes and timers, pickups, the craft's
# add-ons, bullets, lasers, batches, ripples, sound names and the endless mode's later passes
# allocate nothing once warm, nor does the craft's return after a loss; what is left (a
# boss's trail and children list at its arrival, the drones' lightning at their pickup, a
# particle store at a new high, the high-score save on the last life) is held under the
# bounds measured when it was last brought down, with a small margin.
# Usage: frame_allocations.sh BUILD_DIR SOURCE_DIR
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
bin="$build/bin/zorvanth-headless"
need "$bin"

# name, bound on allocations after 3 s, then the host's arguments. The runs share one
# settings folder: the endless mode's save on its last life writes the scores of the runs before.
runs=(
    "easy-1|4|--replay $src/tests/replays/easy-1.replay"
    "normal-3|4|--replay $src/tests/replays/normal-3.replay"
    "hard-5|4|--replay $src/tests/replays/hard-5.replay"
    "infinity-0|6|--replay $src/tests/replays/infinity-0.replay"
    "mission-1|5|--difficulty normal --mission 1 --autopilot --seed 1 --until-end --frames 216000"
    "mission-3|12|--difficulty normal --mission 3 --autopilot --seed 1 --until-end --frames 216000"
    "mission-5|8|--difficulty normal --mission 5 --autopilot --seed 1 --until-end --frames 216000"
    "mission-6|10|--difficulty normal --mission 6 --autopilot --seed 1 --until-end --frames 216000"
    "endless|120|--difficulty infinity --mission 0 --autopilot --seed 1 --until-end --frames 36000"
)
for run in "${runs[@]}"; do
    IFS='|' read -r name bound args <<<"$run"
    # shellcheck disable=SC2086
    out="$("$bin" --null-renderer $args --frame-stats 3 2>&1)" || fail "$name: $out"
    allocs="$(grep -o 'allocs_after=[0-9]*' <<<"$out" | tail -1 | cut -d= -f2)"
    [ -n "$allocs" ] || fail "$name: no allocs_after in: $out"
    echo "$name: allocs_after=$allocs (bound $bound)"
    [ "$allocs" -le "$bound" ] || fail "$name: $allocs allocations after 3 s, more than $bound"
done
# A boss's arrival allocates next to nothing: mission 6 ends with its boss, and no frame of
# that run allocates more than a handful of times.
out="$("$bin" --null-renderer --difficulty normal --mission 6 --autopilot --seed 1 --until-end --frames 216000 \
    --frame-stats 3 2>&1)" || fail "mission-6: $out"
worst="$(grep -o 'worst_allocs=[0-9]*' <<<"$out" | cut -d= -f2)"
echo "mission-6: worst_allocs=$worst"
[ -n "$worst" ] && [ "$worst" -le 6 ] || fail "mission-6: $worst allocations in one frame"
echo "PASS"
