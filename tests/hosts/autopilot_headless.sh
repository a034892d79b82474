#!/bin/bash
# The autopilot plays the first easy mission headless through the touch path to its end,
# twice with the same seed: both runs must clear it the same way. Bad skills are refused.
# Usage: autopilot_headless.sh BUILD_DIR SOURCE_DIR
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
bin="$build/bin/zorvanth-headless"
need "$bin"

run() {
    # A fresh settings folder each time: nothing carries over between the runs.
    rm -rf "$work/data"
    ZORVANTH_DATA_DIR="$work/data" "$bin" --null-renderer --difficulty easy --mission 1 --seed 5 \
        --frames 40000 "$@"
}

first="$(run --autopilot)" || fail "first run failed"
echo "$first"
[[ "$first" =~ battle=complete ]] || fail "the autopilot did not clear easy 1: $first"
[[ "$first" =~ autopilot=1.00 ]] || fail "the skill is not 1 by default: $first"
[[ "$first" =~ score=([0-9]+) ]] && [ "${BASH_REMATCH[1]}" -gt 0 ] || fail "nothing was shot down"
second="$(run --autopilot)" || fail "second run failed"
[ "$first" = "$second" ] || fail "the same seed played differently: '$first' vs '$second'"

# The skill is optional: a following option is not taken for it.
weak="$(run --autopilot 0.25 --frames 120)" || fail "--autopilot 0.25 refused"
[[ "$weak" =~ autopilot=0.25 ]] || fail "the skill was not taken: $weak"
bare="$(run --frames 120 --autopilot)" || fail "--autopilot without a skill refused"
[[ "$bare" =~ autopilot=1.00 ]] || fail "a bare --autopilot is not skill 1: $bare"
for bad in 1.5 -0.2 inf; do
    "$bin" --null-renderer --frames 1 --autopilot "$bad" >/dev/null 2>&1
    [ $? -eq 2 ] || fail "--autopilot $bad must exit 2"
done
"$bin" --help | grep -q -- "--autopilot" || fail "--help does not list --autopilot"
echo "PASS"
