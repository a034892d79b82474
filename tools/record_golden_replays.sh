#!/bin/bash
# Records the golden replays of tests/replays again: the autopilot plays 80 seconds of one
# battle per difficulty. Run it only when the game is meant to play differently, and say so in
# the commit.
# Usage: tools/record_golden_replays.sh [BUILD_DIR]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
bin="$build/bin/zorvanth-headless"
[ -x "$bin" ] || { echo "build the headless host first ($bin)" >&2; exit 1; }
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
rm -f "$root"/tests/replays/*.replay
for battle in "easy 1" "normal 3" "hard 5" "infinity 0"; do
    set -- $battle
    ZORVANTH_DATA_DIR="$data" "$bin" --null-renderer --difficulty "$1" --mission "$2" --seed 7 --frames 4800 \
        --autopilot 1 --record "$root/tests/replays/$1-$2.replay"
done
