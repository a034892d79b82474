#!/usr/bin/env bash
# Desktop start and memory under Xvfb, measured from outside the game:
#   start:  launch to the first frame shown (the first buffer swap), median of RUNS launches
#   memory: peak resident size of a battle played by the autopilot for FRAMES frames, with GL
#
#   bench/desktop_start_memory.sh [build dir]      RUNS=11 FRAMES=3600 MISSION=1 DIFFICULTY=normal
#
# A small preloaded library notes the time of the first swap and ends the process after the
# FRAMES-th, so the game itself needs no measuring option.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
game="$build/bin/zorvanth"
runs="${RUNS:-11}"
frames="${FRAMES:-3600}"
mission="${MISSION:-1}"
difficulty="${DIFFICULTY:-normal}"
[[ -x "$game" ]] || { echo "no $game: build first" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cat > "$work/swapwatch.c" <<'CEOF'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

/* Wraps the window's swap: prints the wall clock of the first one, ends after ZV_SWAPS. */
void SDL_GL_SwapWindow(void* window) {
    static void (*real)(void*) = 0;
    static long swaps = 0;
    if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    real(window);
    ++swaps;
    if (swaps == 1) {
        struct timespec t;
        clock_gettime(CLOCK_REALTIME, &t);
        const char* out = getenv("ZV_SWAP_LOG");
        FILE* f = out ? fopen(out, "w") : 0;
        if (f) {
            fprintf(f, "%lld\n", (long long)t.tv_sec * 1000000000LL + t.tv_nsec);
            fclose(f);
        }
    }
    const char* limit = getenv("ZV_SWAPS");
    if (limit && swaps >= atol(limit)) _exit(0);
}
CEOF
cc -shared -fPIC -O2 -o "$work/swapwatch.so" "$work/swapwatch.c" -ldl

export ZORVANTH_DATA_DIR="$work/data"
mkdir -p "$ZORVANTH_DATA_DIR"
export SDL_AUDIODRIVER=dummy

measure() {
    xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
        set -e
        log="$1"; shift
        start=$(date +%s%N)
        ZV_SWAP_LOG="$log" "$@" >/dev/null 2>&1 || true
        echo $(( ($(cat "$log") - start) / 1000 ))' _ "$@"
}

starts=()
for ((i = 0; i < runs; i++)); do
    us=$(measure "$work/swap.log" env LD_PRELOAD="$work/swapwatch.so" ZV_SWAPS=1 "$game")
    starts+=("$us")
done
median=$(printf '%s\n' "${starts[@]}" | sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}')
echo "start_to_first_frame_median_ms=$(awk -v u="$median" 'BEGIN {printf "%.1f", u / 1000}') runs=$runs" \
     "all_us=$(IFS=,; echo "${starts[*]}")"

xvfb-run -a -s "-screen 0 1280x1024x24" \
    /usr/bin/time -f 'battle_peak_rss_mb=%M' -o "$work/rss.txt" \
    env LD_PRELOAD="$work/swapwatch.so" ZV_SWAPS="$frames" ZV_SWAP_LOG="$work/swap2.log" \
    "$game" --difficulty "$difficulty" --mission "$mission" --autopilot --seed 1 >/dev/null 2>&1 || true
awk -F= '/battle_peak_rss_mb/ {printf "battle_peak_rss_mb=%.1f frames='"$frames"' mission='"$mission"' difficulty='"$difficulty"'\n", $2 / 1024}' "$work/rss.txt"
