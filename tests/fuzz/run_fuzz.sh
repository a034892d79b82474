#!/usr/bin/env bash
# Builds the fuzz targets with clang in BUILD_DIR and runs each for SECONDS, from the seeds in
# tests/fuzz/corpus/ (and the loader fixtures) with the dictionary of its format.
# Usage: tests/fuzz/run_fuzz.sh BUILD_DIR SECONDS [TARGET...]
# ZV_FUZZ_CORPUS=DIR keeps what each run learns in DIR/<target> for the next run (a campaign);
# without it the runs start from the seeds in a scratch folder. Inputs that crash, leak or
# time out are kept in BUILD_DIR/fuzz-findings/. Prints one summary line per target.
# ZV_FUZZ_JOBS=N runs N targets at once (default 1). The XML parser is compiled from Debian's
# source (fetched once into BUILD_DIR/pugixml/) when it can be had, else the installed one is used.
set -euo pipefail
build=${1:?usage: run_fuzz.sh BUILD_DIR SECONDS [TARGET...]}
seconds=${2:?usage: run_fuzz.sh BUILD_DIR SECONDS [TARGET...]}
shift 2
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
fixtures=$source_dir/tests/fixtures
# Every reader of outside bytes.
all_targets=(mission_settings level_script path_file sprite_sheet font_aliases touch_file settings_store battle_script
  replay_file)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all_targets[@]}")

mkdir -p "$build"
build=$(cd "$build" && pwd)
if pugixml_source=$(bash "$here/fetch_pugixml.sh" "$build/pugixml"); then
  echo "fuzz: XML parser built from $pugixml_source"
else
  echo "fuzz: XML parser source not available; the installed library runs uninstrumented"
  pugixml_source=
fi
CC=clang CXX=clang++ cmake -S "$source_dir" -B "$build" -G Ninja -DZV_FUZZ=ON -DZV_BENCH=OFF \
  -DZV_PUGIXML_SOURCE="$pugixml_source" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo > "$build/configure.log" 2>&1 || { cat "$build/configure.log"; exit 1; }
ninja -C "$build" -j "${ZV_JOBS:-8}" "${targets[@]/#/fuzz_}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
corpus_root=${ZV_FUZZ_CORPUS:-$work/corpus}

dictionary() {
  case "$1" in
    mission_settings|path_file) echo "$here/xml.dict" ;;
    level_script) echo "$here/battle_script.dict" ;;
    *) echo "$here/$1.dict" ;;
  esac
}

# Seeds: the committed corpus of the format, and the loader fixtures of the XML formats,
# copied so the tree stays clean.
seed() {
  local target=$1 dir=$2
  mkdir -p "$dir"
  if [ -d "$here/corpus/$target" ]; then cp -n "$here/corpus/$target"/* "$dir/" 2>/dev/null || true; fi
  case "$target" in
    mission_settings)
      for f in "$fixtures"/Path/*/GameSettings.xml; do cp "$f" "$dir/$(basename "$(dirname "$f")").xml"; done ;;
    level_script)
      cp -n "$here/corpus/battle_script"/* "$dir/" 2>/dev/null || true
      grep -l '<level' "$fixtures"/Path/*/*.xml | while read -r f; do
        cp "$f" "$dir/$(basename "$(dirname "$f")")_$(basename "$f")"; done ;;
    path_file)
      grep -l '<path' "$fixtures"/Path/*/*.xml | while read -r f; do
        cp "$f" "$dir/$(basename "$(dirname "$f")")_$(basename "$f")"; done ;;
  esac
}

# One target: its summary line goes to $work/$target.summary, its findings to fuzz-findings/.
fuzz_one() {
  local target=$1 corpus="$corpus_root/$1" log="$work/$1.log" rc runs findings
  seed "$target" "$corpus"
  mkdir -p "$work/$target"
  set +e
  (cd "$work/$target" && "$build/bin/fuzz_$target" -max_total_time="$seconds" -max_len=16384 -timeout=30 \
      -dict="$(dictionary "$target")" -print_final_stats=1 "$corpus" > "$log" 2>&1)
  rc=$?
  set -e
  runs=$(sed -nE 's/^stat::number_of_executed_units: *([0-9]+).*/\1/p' "$log" | tail -1)
  findings=$(find "$work/$target" -maxdepth 1 \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \))
  {
    echo "== fuzz_$target for ${seconds}s"
    tail -n 12 "$log"
  } > "$work/$target.tail"
  if [ -n "$findings" ] || [ "$rc" -ne 0 ]; then
    mkdir -p "$build/fuzz-findings"
    echo "fuzz_$target failed (exit $rc); inputs kept in $build/fuzz-findings:" >> "$work/$target.tail"
    for f in $findings; do
      echo "  $(basename "$f")" >> "$work/$target.tail"
      mv "$f" "$build/fuzz-findings/${target}-$(basename "$f")"
    done
    cp "$log" "$build/fuzz-findings/${target}.log"
    echo "fuzz_$target: FAILED after ${runs:-?} executions" > "$work/$target.summary"
    return 1
  fi
  echo "fuzz_$target: ${runs:-?} executions in ${seconds}s, corpus $(ls "$corpus" | wc -l) inputs, no failure" \
    > "$work/$target.summary"
}

jobs=${ZV_FUZZ_JOBS:-1}
status=0
running=0
for target in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then wait -n || status=1; running=$((running - 1)); fi
  fuzz_one "$target" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do wait -n || status=1; running=$((running - 1)); done
for target in "${targets[@]}"; do cat "$work/$target.tail"; done
for target in "${targets[@]}"; do cat "$work/$target.summary"; done
exit $status
