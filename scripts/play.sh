#!/bin/bash
# Installs what is missing, builds, and starts the game. Options are passed to the game
# (see build/bin/zorvanth --help). Without a display it runs the headless host instead.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "play: no display found; running the headless host for 10 seconds of game time"
    exec "$ZV_BUILD/bin/zorvanth-headless" --frames 600 --screenshot "$ZV_BUILD/last-frame.png" "$@"
fi
exec "$ZV_BUILD/bin/zorvanth" "$@"
