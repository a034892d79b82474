#!/bin/bash
# Installs what is missing, builds, and runs every test; then runs the engine and game unit
# tests again under AddressSanitizer + UndefinedBehaviorSanitizer (skip with ZV_SKIP_SANITIZE=1).
set -uo pipefail
set -e
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
set +e

status=0
summary=()

run_ctest() {
    local label="$1" dir="$2"; shift 2
    local log="$dir/ctest-output.log"
    ctest --test-dir "$dir" --output-on-failure -j "$ZV_JOBS" "$@" 2>&1 | tee "$log"
    local rc=${PIPESTATUS[0]}
    [ "$rc" -eq 0 ] || status=1
    while IFS= read -r line; do summary+=("$label: $line"); done \
        < <(grep -E 'tests passed|tests failed|Total Test time|\*\*\*Failed|\*\*\*Timeout|\(Failed\)|\(Timeout\)|Not Run' "$log")
}

run_ctest "normal build" "$ZV_BUILD"

if [ "${ZV_SKIP_SANITIZE:-0}" != "1" ]; then
    asan="$ZV_ROOT/build-sanitize"
    echo "test: sanitizer build in $asan"
    targets=()
    # Unit-test programs that exist in this tree (the folders may still be empty).
    for t in engine_tests game_tests; do
        folder="${t%_tests}"
        if compgen -G "$ZV_ROOT/tests/$folder/*.cpp" >/dev/null || compgen -G "$ZV_ROOT/tests/$folder/*/*.cpp" >/dev/null; then
            targets+=("$t")
        fi
    done
    if [ ${#targets[@]} -gt 0 ]; then
        if zv_build "$asan" -DCMAKE_BUILD_TYPE=Debug -DZV_SANITIZE=ON -DZV_BENCH=OFF -- "${targets[@]}"; then
            regex="^($(IFS='|'; echo "${targets[*]}"))\$"
            ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1" \
            UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
                run_ctest "sanitizer build" "$asan" -R "$regex"
        else
            summary+=("sanitizer build: BUILD FAILED")
            status=1
        fi
    fi
fi

echo
echo "==== test summary ===="
for line in "${summary[@]}"; do echo "$line"; done
[ "$status" -eq 0 ] && echo "ALL TESTS PASSED" || echo "SOME TESTS FAILED"
exit "$status"
