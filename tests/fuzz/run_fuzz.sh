#!/usr/bin/env bash
# Builds the data-loader fuzz targets with clang in BUILD_DIR and runs each for SECONDS.
# Usage: tests/fuzz/run_fuzz.sh BUILD_DIR SECONDS
set -euo pipefail
build=${1:?usage: run_fuzz.sh BUILD_DIR SECONDS}
seconds=${2:?usage: run_fuzz.sh BUILD_DIR SECONDS}
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
fixtures=$source_dir/tests/fixtures

mkdir -p "$build"
CC=clang CXX=clang++ cmake -S "$source_dir" -B "$build" -G Ninja -DZV_FUZZ=ON -DZV_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo > "$build/configure.log" 2>&1 || { cat "$build/configure.log"; exit 1; }
ninja -C "$build" fuzz_mission_settings fuzz_level_script fuzz_path_file fuzz_replay_file

# Seeds: the fixture files of each format, copied so the tree stays clean.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/mission_settings" "$work/level_script" "$work/path_file" "$work/replay_file"
cp "$here/replay_seed.replay" "$work/replay_file/"
for f in "$fixtures"/Path/*/GameSettings.xml; do cp "$f" "$work/mission_settings/$(basename "$(dirname "$f")").xml"; done
grep -l '<level' "$fixtures"/Path/*/*.xml | while read -r f; do cp "$f" "$work/level_script/$(basename "$(dirname "$f")")_$(basename "$f")"; done
grep -l '<path' "$fixtures"/Path/*/*.xml | while read -r f; do cp "$f" "$work/path_file/$(basename "$(dirname "$f")")_$(basename "$f")"; done

status=0
for target in mission_settings level_script path_file replay_file; do
  echo "== fuzz_$target for ${seconds}s"
  dict="$here/xml.dict" max_len=16384
  [ "$target" = replay_file ] && dict="$here/replay.dict" max_len=32768
  if ! (cd "$work" && "$build/bin/fuzz_$target" -max_total_time="$seconds" -max_len="$max_len" \
        -dict="$dict" -print_final_stats=1 "$work/$target" 2>&1 | tail -n 15); then
    status=1
  fi
  findings=$(find "$work" -maxdepth 1 \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \))
  if [ -n "$findings" ]; then
    mkdir -p "$build/fuzz-findings"
    echo "fuzz_$target found failing inputs (kept in $build/fuzz-findings):"
    for f in $findings; do echo "  $(basename "$f")"; mv "$f" "$build/fuzz-findings/${target}-$(basename "$f")"; done
    status=1
  fi
done
exit $status
