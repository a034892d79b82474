#!/bin/bash
# A short round of the store trials: kills mid-save (a saving loop and the real game), every cut
# and some garbling of a player's store. The long round is zorvanth-store-trials' defaults.
# Usage: store_trials.sh BUILD_DIR SOURCE_DIR
set -u
bin="$1/bin/zorvanth-store-trials"
[ -x "$bin" ] || { echo "FAIL: $bin not built"; exit 1; }
seed=$RANDOM
echo "seed $seed"
"$bin" --kills 30 --game-kills 10 --mutations 30 --seed "$seed" || { echo "FAIL: a store trial failed (seed $seed)"; exit 1; }
echo "PASS"
