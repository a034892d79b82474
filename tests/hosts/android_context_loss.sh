#!/bin/bash
# The Android host library in a real JVM losing its GL context: a run that loses it four times
# (on the menu around a pause, coming back turned, turned back, in the middle of a battle)
# draws, after each loss at the first size, the very frame a run that kept its context draws;
# every texture, program and framebuffer alive is rebuilt and the turned surface is drawn at
# its new size.
# Usage: android_context_loss.sh BUILD_DIR SOURCE_DIR
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
lib="$build/lib/libzorvanth.so"
need "$lib"
javac -d "$work/classes" "$src"/hosts/android/java/org/zorvanth/*.java \
    "$src"/tests/hosts/android/ContextLossCheck.java || fail "javac failed"

# The same seed and frame time for both runs: particles fall and frames advance the same way.
for run in kept lost; do
    mkdir -p "$work/$run"
    ZORVANTH_SEED=11 ZORVANTH_FRAME_TIME=0.0166666675 ZORVANTH_DATA_DIR="$work/data-$run" timeout 60 \
        java -cp "$work/classes" org.zorvanth.ContextLossCheck "$lib" "$run" "$work/$run" \
        >"$work/$run.out" 2>"$work/$run.err"
    rc=$?
    cat "$work/$run.out"
    [ $rc -eq 0 ] || { cat "$work/$run.err"; fail "the $run run exited with $rc"; }
done

out="$work/lost.out"
grep -qx "dropped: true" "$out" || fail "the stand-in context was not dropped"
grep -qx "launches=1" "$out" || fail "a new surface started the game again"
[ "$(grep -c '^reload: ' "$out")" -eq 4 ] || fail "not every loss was followed by a reload"
# Every object alive was made again, none failed.
grep '^reload: ' "$out" | while read -r line; do
    echo "$line" | grep -Eq '^reload: reloads=[1-4] textures=([1-9][0-9]*)/\1 programs=([1-9][0-9]*)/\2 framebuffers=([0-9]+)/\3 failed=0$' ||
        { echo "FAIL: incomplete reload: $line"; exit 1; }
done || exit 1
grep -Eq '^facts: .* scene=GameScene .* battle=running ' "$out" || fail "the battle was not running at the last loss"
for frame in menu back battle; do
    [ -f "$work/lost/$frame.rgba" ] || fail "the $frame frame after the loss was not read"
    cmp -s "$work/kept/$frame.rgba" "$work/lost/$frame.rgba" ||
        fail "the $frame frame after the loss differs from the run that kept its context"
done
# Turned: the surface's new size (1280 x 720) and a picture on it.
grep -Eq "^turned: bytes=$((1280 * 720 * 4)) lit=([5-9][0-9]|100)$" "$out" ||
    fail "the turned surface was not drawn at its new size"
echo "PASS"
