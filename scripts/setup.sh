#!/bin/bash
# Shared set-up for play.sh and test.sh: installs the missing Debian packages listed in
# scripts/deps.txt, then configures and builds the project in build/ with every core (or ZV_JOBS of them).
# Sourced, so the caller gets ZV_ROOT, ZV_BUILD and ZV_JOBS.
set -euo pipefail

ZV_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
ZV_BUILD="${ZV_BUILD:-$ZV_ROOT/build}"
ZV_JOBS="${ZV_JOBS:-$(nproc 2>/dev/null || echo 2)}"

zv_missing_packages() {
    local pkg
    # Comments, blank lines and repeats are skipped.
    sed -e 's/#.*//' -e 's/[[:space:]]//g' "$ZV_ROOT/scripts/deps.txt" | awk 'NF && !seen[$0]++' |
        while read -r pkg; do
            if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
                echo "$pkg"
            fi
        done
}

zv_install_packages() {
    local missing sudo=""
    missing="$(zv_missing_packages | tr '\n' ' ')"
    if [ -z "${missing// /}" ]; then
        echo "setup: all Debian packages present"
        return 0
    fi
    if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
    echo "setup: installing $missing"
    $sudo apt-get update -q
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends $missing
}

# zv_build DIR [cmake options...] [-- targets...]
zv_build() {
    local dir="$1"; shift
    local opts=() targets=()
    while [ $# -gt 0 ]; do
        if [ "$1" = "--" ]; then shift; targets=("$@"); break; fi
        opts+=("$1"); shift
    done
    cmake -S "$ZV_ROOT" -B "$dir" -G Ninja "${opts[@]}" >/dev/null
    ninja -C "$dir" -j "$ZV_JOBS" "${targets[@]}"
}

zv_install_packages
zv_build "$ZV_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo ${ZV_WERROR:+-DZV_WERROR=$ZV_WERROR}
