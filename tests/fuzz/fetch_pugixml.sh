#!/usr/bin/env bash
# Fetches Debian's source of the installed XML parser into DIR (once), so the fuzz build can
# compile it with coverage and the sanitizers. apt works from a private state folder in DIR:
# the machine's sources are read, never changed. Prints the source folder on stdout; exits 1
# (with the reason on stderr) if it cannot be had, e.g. offline.
# Usage: tests/fuzz/fetch_pugixml.sh DIR
set -euo pipefail
dir=${1:?usage: fetch_pugixml.sh DIR}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
version=$(dpkg-query -W -f='${Version}' libpugixml-dev 2>/dev/null) || { echo "libpugixml-dev is not installed" >&2; exit 1; }
upstream=${version%-*}
upstream=${upstream#*:}
src="$dir/pugixml-$upstream"
if [ -f "$src/src/pugixml.cpp" ]; then echo "$src"; exit 0; fi
command -v dpkg-source >/dev/null || { echo "dpkg-source (dpkg-dev) is missing" >&2; exit 1; }

apt="$dir/apt"
mkdir -p "$apt/parts" "$apt/lists/partial" "$apt/cache/archives/partial"
# The machine's binary sources, as source sources.
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] && sed -E 's/^Types:.*\bdeb\b.*/Types: deb-src/' "$f" > "$apt/parts/$(basename "$f")"
done
if [ -f /etc/apt/sources.list ]; then
  sed -nE 's/^deb (.*)/deb-src \1/p' /etc/apt/sources.list > "$apt/parts/sources.list"
fi
opts=(-q -o "Dir::Etc::SourceList=$apt/parts/sources.list" -o "Dir::Etc::SourceParts=$apt/parts"
  -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o APT::Sandbox::User=root
  -o Acquire::http::Timeout=15 -o Acquire::https::Timeout=15 -o Acquire::Retries=0)  # offline: give up soon
[ -f "$apt/parts/sources.list" ] || : > "$apt/parts/sources.list"
log="$dir/fetch.log"
if ! apt-get "${opts[@]}" update > "$log" 2>&1; then
  echo "apt-get update of the source lists failed (see $log)" >&2; exit 1
fi
if ! (cd "$dir" && apt-get "${opts[@]}" source "pugixml=$version") >> "$log" 2>&1; then
  echo "apt-get source pugixml=$version failed (see $log)" >&2; exit 1
fi
[ -f "$src/src/pugixml.cpp" ] || { echo "no src/pugixml.cpp in the fetched source" >&2; exit 1; }
echo "$src"
