#!/bin/bash
# The committed replays of tests/replays play back with every state digest matching: any
# change to how the game plays shows here as the first frame that diverged. A change made on
# purpose records them again (tools/record_golden_replays.sh) and says so in its commit.
# Usage: golden_replays.sh BUILD_DIR SOURCE_DIR
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
bin="$build/bin/zorvanth-headless"
need "$bin"

replays=("$src"/tests/replays/*.replay)
[ -f "${replays[0]}" ] || fail "no replays in $src/tests/replays"
for replay in "${replays[@]}"; do
    name="$(basename "$replay")"
    out="$("$bin" --null-renderer --replay "$replay" --frame-stats 0 2>&1)" || fail "$name: $out"
    echo "$name: $out"
    # The battle's load warms every draw state its frames use: none is met cold in play.
    grep -q " cold_states=0" <<<"$out" || fail "$name: a draw state was not warmed at load: $out"
done
# Drawing must not change the battle: the first one again through GL.
out="$("$bin" --replay "${replays[0]}" 2>&1)" || fail "$(basename "${replays[0]}") with GL: $out"
echo "$(basename "${replays[0]}") with GL: $out"
echo "PASS"
