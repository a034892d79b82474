#!/bin/bash
# Retakes docs/screenshot.png (the README's picture) from the headless host: the main menu
# three seconds after launch. Extra options go to the host (for instance --seed 3).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
mkdir -p "$ZV_ROOT/docs"
"$ZV_BUILD/bin/zorvanth-headless" --size 640x960 --frames 180 --seed 1 --screenshot "$ZV_ROOT/docs/screenshot.png" "$@"
echo "wrote docs/screenshot.png"
