#!/bin/bash
# Allocations in battle once it is warm (from 3 s of game time on), counted by the headless
# host: the golden replays, every campaign mission played whole by the autopilot on each
# difficulty, bosses included, and the endless mode played to its end. What a battle makes in
# play (enemies, a boss and its parts, their tracks, routes and children lists, shots,
# pickups, the craft's add-ons and the drones' bolts) is kept ready from its load, so most
# runs allocate nothing; the bounds are what is measured. What is left (one or two in a run):
# a flying boss's action record growing past its room, an explosion's particle store at a
# new high in a bomb's kills. The endless bound holds the
# high-score save when the last life is lost (it writes the scores of the runs before it
# too), which stays.
# Usage: frame_allocations.sh BUILD_DIR SOURCE_DIR
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
bin="$build/bin/zorvanth-headless"
need "$bin"

# name, bound on allocations after 3 s, then the host's arguments. The runs share one
# settings folder: the endless mode's save on its last life writes the scores of the runs before.
runs=(
    "easy-1|0|--replay $src/tests/replays/easy-1.replay"
    "normal-3|0|--replay $src/tests/replays/normal-3.replay"
    "hard-5|0|--replay $src/tests/replays/hard-5.replay"
    "infinity-0|0|--replay $src/tests/replays/infinity-0.replay"
    "easy-mission-1|0|--difficulty easy --mission 1 --autopilot --seed 1 --until-end --frames 216000"
    "normal-mission-1|1|--difficulty normal --mission 1 --autopilot --seed 1 --until-end --frames 216000"
    "hard-mission-1|1|--difficulty hard --mission 1 --autopilot --seed 1 --until-end --frames 216000"
    "easy-mission-2|0|--difficulty easy --mission 2 --autopilot --seed 1 --until-end --frames 216000"
    "normal-mission-2|1|--difficulty normal --mission 2 --autopilot --seed 1 --until-end --frames 216000"
    "hard-mission-2|0|--difficulty hard --mission 2 --autopilot --seed 1 --until-end --frames 216000"
    "easy-mission-3|0|--difficulty easy --mission 3 --autopilot --seed 1 --until-end --frames 216000"
    "normal-mission-3|0|--difficulty normal --mission 3 --autopilot --seed 1 --until-end --frames 216000"
    "hard-mission-3|0|--difficulty hard --mission 3 --autopilot --seed 1 --until-end --frames 216000"
    "easy-mission-4|1|--difficulty easy --mission 4 --autopilot --seed 1 --until-end --frames 216000"
    "normal-mission-4|2|--difficulty normal --mission 4 --autopilot --seed 1 --until-end --frames 216000"
    "hard-mission-4|0|--difficulty hard --mission 4 --autopilot --seed 1 --until-end --frames 216000"
    "easy-mission-5|0|--difficulty easy --mission 5 --autopilot --seed 1 --until-end --frames 216000"
    "normal-mission-5|0|--difficulty normal --mission 5 --autopilot --seed 1 --until-end --frames 216000"
    "hard-mission-5|1|--difficulty hard --mission 5 --autopilot --seed 1 --until-end --frames 216000"
    "easy-mission-6|0|--difficulty easy --mission 6 --autopilot --seed 1 --until-end --frames 216000"
    "normal-mission-6|1|--difficulty normal --mission 6 --autopilot --seed 1 --until-end --frames 216000"
    "hard-mission-6|0|--difficulty hard --mission 6 --autopilot --seed 1 --until-end --frames 216000"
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
# that run allocates more than once.
out="$("$bin" --null-renderer --difficulty normal --mission 6 --autopilot --seed 1 --until-end --frames 216000 \
    --frame-stats 3 2>&1)" || fail "mission-6: $out"
worst="$(grep -o 'worst_allocs=[0-9]*' <<<"$out" | cut -d= -f2)"
echo "mission-6: worst_allocs=$worst"
[ -n "$worst" ] && [ "$worst" -le 1 ] || fail "mission-6: $worst allocations in one frame"
echo "PASS"
