#!/bin/bash
# Installs what is missing, builds, and runs every test; then runs the unit
# tests again under AddressSanitizer + UndefinedBehaviorSanitizer (skip with ZV_SKIP_SANITIZE=1),
# and, where clang is installed, fuzzes the data loaders for ZV_FUZZ_SECONDS each (default 20;
# skip with ZV_SKIP_FUZZ=1), and plays the browser build in chromium (skip with ZV_SKIP_WEB=1).
# Before those, the style checks (scripts/check_style.sh): a clang-format difference (skip with
# ZV_SKIP_FORMAT=1), a clang-tidy finding, a flake8 finding in tools/ or an include that climbs
# out of its folder with "../" fails the run, and so do committed assets that the tools no
# longer make byte for byte (scripts/check_assets.sh; the music is left out for its time).
# The output ends with the ctest totals of every pass.
set -uo pipefail
set -e
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
set +e

status=0
summary=()
total_tests=0
total_failed=0
total_time=0

run_ctest() {
    local label="$1" dir="$2"; shift 2
    local log="$dir/ctest-output.log"
    ctest --test-dir "$dir" --output-on-failure -j "$ZV_JOBS" "$@" 2>&1 | tee "$log"
    local rc=${PIPESTATUS[0]}
    [ "$rc" -eq 0 ] || status=1
    while IFS= read -r line; do summary+=("$label: $line"); done \
        < <(grep -E 'tests passed|tests failed|Total Test time|\*\*\*Failed|\*\*\*Timeout|\(Failed\)|\(Timeout\)|Not Run' "$log")
    local counts seconds
    counts="$(sed -nE 's/.*tests passed, ([0-9]+) tests? failed out of ([0-9]+).*/\1 \2/p' "$log" | tail -1)"
    if [ -n "$counts" ]; then
        total_failed=$((total_failed + ${counts% *}))
        total_tests=$((total_tests + ${counts#* }))
    else
        # ctest itself failed (no tests found, bad directory): count it as one failed test.
        total_failed=$((total_failed + 1))
        total_tests=$((total_tests + 1))
    fi
    seconds="$(sed -nE 's/.*Total Test time \(real\) = *([0-9.]+) sec.*/\1/p' "$log" | tail -1)"
    total_time="$(awk -v a="$total_time" -v b="${seconds:-0}" 'BEGIN { printf "%.2f", a + b }')"
}

run_ctest "normal build" "$ZV_BUILD"

# style_check LABEL OPTION: one pass of scripts/check_style.sh over the whole tree, its count
# of findings on the summary line.
style_check() {
    local label="$1" option="$2" start log found rc
    start=$(date +%s)
    log="$ZV_BUILD/style-$label.log"
    echo "test: $label (scripts/check_style.sh $option)"
    ZV_JOBS="$ZV_JOBS" bash "$ZV_ROOT/scripts/check_style.sh" "$option" --build "$ZV_BUILD" 2>&1 | tee "$log"
    rc=${PIPESTATUS[0]}
    found="$(sed -nE "s/^$label: ([0-9]+)$/\1/p" "$log" | tail -1)"
    if [ "$rc" -eq 0 ]; then
        summary+=("$label: passed (0 findings, $(($(date +%s) - start))s)")
    else
        summary+=("$label: FAILED (${found:-?} findings, see the output above)")
        status=1
        total_failed=$((total_failed + 1))
    fi
    total_tests=$((total_tests + 1))
    total_time="$(awk -v a="$total_time" -v b="$(($(date +%s) - start))" 'BEGIN { printf "%.2f", a + b }')"
}
if [ "${ZV_SKIP_FORMAT:-0}" != "1" ]; then
    style_check format --format
else
    summary+=("format: skipped (ZV_SKIP_FORMAT=1)")
fi
style_check tidy --tidy
style_check flake8 --flake8
style_check includes --includes

# The committed assets against what the tools make of the cheap groups (the music's encoding is
# left out: scripts/check_assets.sh --all runs it too).
start=$(date +%s)
echo "test: assets (scripts/check_assets.sh)"
if bash "$ZV_ROOT/scripts/check_assets.sh"; then
    summary+=("assets: passed (images, sounds, fonts, missions regenerated the same, $(($(date +%s) - start))s)")
else
    summary+=("assets: FAILED (the files named above differ from what the tools make)")
    status=1
    total_failed=$((total_failed + 1))
fi
total_tests=$((total_tests + 1))
total_time="$(awk -v a="$total_time" -v b="$(($(date +%s) - start))" 'BEGIN { printf "%.2f", a + b }')"

if [ "${ZV_SKIP_SANITIZE:-0}" != "1" ]; then
    asan="$ZV_ROOT/build-sanitize"
    echo "test: sanitizer build in $asan"
    targets=(engine_tests game_tests host_tests hostunit_tests)
    # The asset checks and the settings store under the overflow checks too.
    extra=(asset_tests)
    # The golden replays must also play the same under the sanitizers.
    if zv_build "$asan" -DCMAKE_BUILD_TYPE=Debug -DZV_SANITIZE=ON -DZV_BENCH=OFF -- "${targets[@]}" "${extra[@]}" \
            zorvanth-headless zorvanth-store-trials; then
        # Every case of those executables (named EXECUTABLE.Suite.Case) and three host scripts.
        names=("${targets[@]}" "${extra[@]}")
        scripts=(host_golden_replays host_headless_run host_store_trials)
        regex="^(($(IFS='|'; echo "${names[*]}"))\.|($(IFS='|'; echo "${scripts[*]}"))\$)"
        ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1" \
        UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
            run_ctest "sanitizer build" "$asan" -R "$regex"
    else
        summary+=("sanitizer build: BUILD FAILED")
        status=1
        total_failed=$((total_failed + 1))
        total_tests=$((total_tests + 1))
    fi
fi

if [ "${ZV_SKIP_FUZZ:-0}" != "1" ]; then
    if command -v clang++ >/dev/null 2>&1; then
        seconds="${ZV_FUZZ_SECONDS:-20}"
        echo "test: fuzzing the data loaders for ${seconds}s each in $ZV_ROOT/build-fuzz"
        start=$(date +%s)
        if bash "$ZV_ROOT/tests/fuzz/run_fuzz.sh" "$ZV_ROOT/build-fuzz" "$seconds"; then
            summary+=("fuzz: passed (every target, ${seconds}s each)")
        else
            summary+=("fuzz: FAILED (see the output above and build-fuzz/fuzz-findings)")
            status=1
            total_failed=$((total_failed + 1))
        fi
        total_tests=$((total_tests + 1))
        total_time="$(awk -v a="$total_time" -v b="$(($(date +%s) - start))" 'BEGIN { printf "%.2f", a + b }')"
    else
        summary+=("fuzz: skipped (clang++ not installed)")
    fi
fi

# The browser build played in headless chromium (skip with ZV_SKIP_WEB=1).
if [ "${ZV_SKIP_WEB:-0}" != "1" ]; then
    echo "test: the browser build in chromium (scripts/web-test.sh)"
    start=$(date +%s)
    ZV_JOBS="$ZV_JOBS" bash "$ZV_ROOT/scripts/web-test.sh"
    rc=$?
    if [ "$rc" -eq 0 ]; then
        summary+=("web: passed (browser build played in chromium, $(($(date +%s) - start))s)")
        total_tests=$((total_tests + 1))
    elif [ "$rc" -eq 77 ]; then
        summary+=("web: skipped (chromium cannot be installed on this machine)")
    else
        summary+=("web: FAILED (see the output above and build-web/shots)")
        status=1
        total_failed=$((total_failed + 1))
        total_tests=$((total_tests + 1))
    fi
    total_time="$(awk -v a="$total_time" -v b="$(($(date +%s) - start))" 'BEGIN { printf "%.2f", a + b }')"
fi

echo
echo "==== test summary ===="
for line in "${summary[@]}"; do echo "$line"; done
[ "$status" -eq 0 ] && echo "ALL TESTS PASSED" || echo "SOME TESTS FAILED"
# The closing lines in ctest's own form, over every pass above.
percent=100
[ "$total_tests" -gt 0 ] && percent=$(( (total_tests - total_failed) * 100 / total_tests ))
echo
echo "$percent% tests passed, $total_failed tests failed out of $total_tests"
echo
echo "Total Test time (real) = $total_time sec"
exit "$status"
