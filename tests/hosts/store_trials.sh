#!/bin/bash
# A short round of the store trials: kills mid-save (a saving loop and the real game), every cut
# and some garbling of a player's store. The long round is zorvanth-store-trials' defaults.
# Usage: store_trials.sh BUILD_DIR SOURCE_DIR
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
bin="$build/bin/zorvanth-store-trials"
need "$bin"
seed=$RANDOM
echo "seed $seed"
"$bin" --kills 30 --game-kills 10 --mutations 30 --seed "$seed" || { echo "FAIL: a store trial failed (seed $seed)"; exit 1; }
echo "PASS"
