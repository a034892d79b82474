#!/bin/bash
# Allocations in battle once it is warm (from 3 s of game time on), counted by the headless
# host: the golden replays and whole missions on normal by the autopilot, bosses included.
# Enemies, their paths, hit shapes and timers, medals, bullets (kept ready for the mission's
# bullet speed and the last boss's rings), the drones' lasers and trails, the shared batches,
# particle batches, floor ripples and sound names allocate nothing once warm; what is left
# (jets' own paths, a boss's picture, pickups and add-ons, the end-of-mission panel and save)
# is held under the bounds measured when it was last brought down.
# Usage: frame_allocations.sh BUILD_DIR SOURCE_DIR
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
bin="$build/bin/zorvanth-headless"
need "$bin"

# name, bound on allocations after 3 s, then the host's arguments
runs=(
    "easy-1|100|--replay $src/tests/replays/easy-1.replay"
    "normal-3|66|--replay $src/tests/replays/normal-3.replay"
    "hard-5|62|--replay $src/tests/replays/hard-5.replay"
    "infinity-0|115|--replay $src/tests/replays/infinity-0.replay"
    "mission-1|130|--difficulty normal --mission 1 --autopilot --seed 1 --until-end --frames 216000"
    "mission-5|222|--difficulty normal --mission 5 --autopilot --seed 1 --until-end --frames 216000"
    "mission-6|133|--difficulty normal --mission 6 --autopilot --seed 1 --until-end --frames 216000"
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
# A boss's arrival allocates nothing: mission 6 ends with its boss, and no frame of that run
# makes more than a wave of bullets would.
out="$("$bin" --null-renderer --difficulty normal --mission 6 --autopilot --seed 1 --until-end --frames 216000 \
    --frame-stats 3 2>&1)" || fail "mission-6: $out"
worst="$(grep -o 'worst_allocs=[0-9]*' <<<"$out" | cut -d= -f2)"
echo "mission-6: worst_allocs=$worst"
[ -n "$worst" ] && [ "$worst" -le 20 ] || fail "mission-6: $worst allocations in one frame"
echo "PASS"
