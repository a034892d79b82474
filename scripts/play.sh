#!/bin/bash
# Installs what is missing, builds, and starts the game. Options are passed to the game
# (see build/bin/zorvanth --help). Without a display it runs the headless host instead.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "play: no display found; running the headless host for 10 seconds of game time"
    # The window's options mean the frame's here; the rest have no use without a window.
    args=()
    while [ $# -gt 0 ]; do
        case "$1" in
            --window) args+=(--size "${2:-}"); shift $(( $# > 1 ? 2 : 1 )) ;;
            --fullscreen) shift ;;
            --touch-log) shift $(( $# > 1 ? 2 : 1 )) ;;
            *) args+=("$1"); shift ;;
        esac
    done
    exec "$ZV_BUILD/bin/zorvanth-headless" --frames 600 --screenshot "$ZV_BUILD/last-frame.png" ${args[@]+"${args[@]}"}
fi
exec "$ZV_BUILD/bin/zorvanth" "$@"
