#!/bin/bash
# Measures every music loop with sox: length, peak level (dBFS, must stay below 0), and the RMS
# level of the last and first 50 ms, which must both be well above silence for the loop to
# join without a gap. The mp3 files are decoded with lame first (sox itself may lack mp3).
# Usage: tools/check_music.sh [assets-dir]
set -euo pipefail
assets="${1:-$(dirname "$0")/../assets}"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0
printf '%-14s %8s %9s %13s %14s\n' file length peak_dBFS last50ms_dB first50ms_dB
for mp3 in "$assets"/Sounds/*.mp3; do
    name=$(basename "$mp3")
    wav="$tmp/${name%.mp3}.wav"
    lame --quiet --decode "$mp3" "$wav"
    len=$(soxi -D "$wav")
    peak=$(sox "$wav" -n stats 2>&1 | awk '/^Pk lev dB/ {print $4}')
    tail_rms=$(sox "$wav" -n trim "$(echo "$len - 0.05" | bc -l)" stats 2>&1 | awk '/^RMS lev dB/ {print $4}')
    head_rms=$(sox "$wav" -n trim 0 0.05 stats 2>&1 | awk '/^RMS lev dB/ {print $4}')
    printf '%-14s %7.1fs %9s %13s %14s\n' "$name" "$len" "$peak" "$tail_rms" "$head_rms"
    # Failures: shorter than a minute, clipping, or a near-silent edge at the loop point.
    if (( $(echo "$len < 60" | bc -l) )) || (( $(echo "$peak >= 0" | bc -l) )) \
        || (( $(echo "$tail_rms < -40" | bc -l) )) || (( $(echo "$head_rms < -40" | bc -l) )); then
        echo "  ^ fails: needs >= 60 s, peak < 0 dBFS, both loop edges above -40 dB RMS"
        status=1
    fi
done
exit $status
