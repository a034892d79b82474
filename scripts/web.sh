#!/bin/bash
# The game for web browsers: installs what is missing (scripts/web-deps.txt, the libraries from
# Debian's source packages, the test's npm packages), builds with Emscripten into
# build-web/dist/ and serves that folder on 127.0.0.1 (a free port, printed).
# Usage: web.sh [--build-only] [--install-only] [--port N]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${ZV_WEB_BUILD:-$root/build-web}"
dist="$out/dist"
build_only=0
install_only=0
port=0
while [ $# -gt 0 ]; do
    case "$1" in
    --build-only) build_only=1 ;;
    --install-only) install_only=1 ;;
    --port) port="${2:?--port needs a number}"; shift ;;
    -h|--help) sed -n '2,5p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web: unknown option $1" >&2; exit 2 ;;
    esac
    shift
done

missing=()
while read -r pkg; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' "$root/scripts/web-deps.txt" | awk 'NF && !seen[$0]++')
command -v npm >/dev/null 2>&1 || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    echo "web: installing ${missing[*]}"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
if [ "$install_only" = 1 ]; then exit 0; fi

# Debian's emscripten: its optimiser needs Debian's node modules.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
jobs="${ZV_WEB_JOBS:-${ZV_JOBS:-$(nproc 2>/dev/null || echo 2)}}"
export ZV_WEB_JOBS="$jobs"

mkdir -p "$out"
bash "$root/scripts/web-libs.sh" "$out" | tee "$out/libs.log"
prefix="$(tail -1 "$out/libs.log")"
[ -f "$prefix/.complete" ] || { echo "web: the libraries were not built" >&2; exit 1; }

emcmake cmake -S "$root/hosts/web" -B "$out/cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DZV_WEB_PREFIX="$prefix" ${ZV_WERROR:+-DZV_WERROR="$ZV_WERROR"} >"$out/cmake-configure.log" 2>&1 || { cat "$out/cmake-configure.log" >&2; exit 1; }
ninja -C "$out/cmake" -j "$jobs"

rm -rf "$dist"
mkdir -p "$dist"
cp "$root/hosts/web/index.html" "$dist/"
cp "$root/assets/Images/fighter.png" "$dist/icon.png"
cp "$out/cmake/zorvanth.js" "$out/cmake/zorvanth.wasm" "$out/cmake/zorvanth.data" "$dist/"

# Download sizes, raw and as a gzip-serving host sends them.
total=0
total_gz=0
for f in zorvanth.wasm zorvanth.data zorvanth.js index.html icon.png; do
    raw=$(stat -c %s "$dist/$f")
    gz=$(gzip -9 -c "$dist/$f" | wc -c)
    total=$((total + raw))
    total_gz=$((total_gz + gz))
    printf 'web: %-14s %10d bytes, %10d gzipped\n' "$f" "$raw" "$gz"
done
printf 'web: %-14s %10d bytes, %10d gzipped\n' "in all" "$total" "$total_gz"
echo "web: built $dist"

if [ "$build_only" = 1 ]; then exit 0; fi
exec node "$root/tests/web/serve.js" "$dist" "$port"
