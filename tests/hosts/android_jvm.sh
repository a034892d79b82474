#!/bin/bash
# The Android host library in a real JVM: the first surface creation starts the game (its
# main menu) once, the second does nothing; frames, touches, pause and resume run.
# Usage: android_jvm.sh BUILD_DIR SOURCE_DIR
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
lib="$build/lib/libzorvanth.so"
need "$lib"
for sym in JNI_OnLoad Java_org_zorvanth_ZorvanthRenderer_nativeInit; do
    nm -D --defined-only "$lib" | grep -qw "$sym" || fail "$sym not exported"
done

javac -d "$work/classes" "$src"/hosts/android/java/org/zorvanth/*.java || fail "javac failed"
# A fixed frame time: the real clock under a loaded machine would move the menus on at its own pace.
ZORVANTH_FRAME_TIME=0.0166666675 timeout 60 java -cp "$work/classes" org.zorvanth.ZorvanthHost "$lib" 720 1280 30 >"$work/out" 2>"$work/err"
rc=$?
cat "$work/out"
[ $rc -eq 0 ] || { cat "$work/err"; fail "the JVM exited with $rc"; }
grep -qx "after first init: launches=1" "$work/out" || fail "the first init did not start the game once"
grep -qx "after second init: launches=1" "$work/out" || fail "the second init started the game again"
# The game itself came up: its main menu is running and its state has the first-launch values.
grep -Eq "^facts: frames=31 scene=MainMenuScene draw_calls=[1-9][0-9]* battle=none score=0 lives=3 bombs=3 difficulty=easy mission=0$" "$work/out" ||
    fail "the game's main menu did not run as expected"
echo "PASS"
