#!/bin/bash
# Every mission (easy, normal, hard 1-6 and the endless mode) played by the autopilot, strong and
# weak, under the sanitizer build, to its end or 30 minutes; one line per run, then the totals.
# Any sanitizer report stops its run with a non-zero exit. Not a CI test (about 15 min on 2 cores).
# Usage: tools/sanitizer_missions.sh [BUILD_DIR (default build-sanitize)] [JOBS (default 2)]
set -u
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build-sanitize}"
jobs="${2:-2}"
bin="$build/bin/zorvanth-headless"
[ -x "$bin" ] || { echo "no $bin: configure build-sanitize with -DZV_SANITIZE=ON and build zorvanth-headless"; exit 1; }
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

play() {
    local difficulty=$1 mission=$2 skill=$3 data rc
    data="$out/data-$difficulty-$mission-$skill"
    mkdir -p "$data"
    ZORVANTH_DATA_DIR="$data" ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        nice "$bin" --null-renderer --difficulty "$difficulty" --mission "$mission" --autopilot "$skill" \
        --until-end --frames 108000 --seed 3 > "$out/$difficulty-$mission-$skill.out" 2> "$out/$difficulty-$mission-$skill.err"
    rc=$?
    [ -s "$out/$difficulty-$mission-$skill.err" ] && rc="$rc (stderr: $(head -c 300 "$out/$difficulty-$mission-$skill.err"))"
    echo "$difficulty $mission skill=$skill exit=$rc $(cat "$out/$difficulty-$mission-$skill.out")" >> "$out/lines"
}

for skill in 1.0 0.3; do
    for difficulty in easy normal hard infinity; do
        missions="1 2 3 4 5 6"
        [ "$difficulty" = infinity ] && missions=0
        for mission in $missions; do
            play "$difficulty" "$mission" "$skill" &
            while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
        done
    done
done
wait
cat "$out/lines"
runs=$(wc -l < "$out/lines")
failed=$(grep -vc ' exit=0 ' "$out/lines")
echo "$runs runs, $failed failed"
[ "$failed" -eq 0 ]
