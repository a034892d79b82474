#!/bin/bash
# Builds the C libraries the browser build links (zlib, libpng, FreeType, SDL2, SDL2_ttf,
# SDL2_mixer, Box2D, pugixml) from Debian's own source packages with emcmake, into a prefix
# cached outside the clone and keyed by the package versions, the compiler and this recipe,
# so a second run only looks the versions up. Prints the prefix on its last line.
# Usage: web-libs.sh WORK_DIR   (sources are unpacked under WORK_DIR/src)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
work="$1"
jobs="${ZV_WEB_JOBS:-8}"
cache="${ZV_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zorvanth-web}"
packages=(zlib libpng1.6 freetype libsdl2 libsdl2-ttf libsdl2-mixer box2d pugixml)
mkdir -p "$cache" "$work/src"
# Two runs on one machine (two clones, two CI jobs) share the cache: one builds, the other waits.
exec 9>"$cache/lock"
flock 9

# A source list and apt state of our own: the system's apt configuration stays untouched.
apt_dir="$cache/apt"
mkdir -p "$apt_dir/lists/partial"
uri="$(sed -n 's/^URIs:[[:space:]]*//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | grep -v security | head -1)"
[ -n "$uri" ] || uri="$(awk '$1 == "deb" && $0 !~ /security/ { for (i = 2; i <= NF; i++) if ($i ~ /:\/\//) { print $i; exit } }' /etc/apt/sources.list 2>/dev/null)"
[ -n "$uri" ] || uri="http://deb.debian.org/debian"
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $uri bookworm main" >"$apt_dir/sources.list"
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o Dir::Etc::SourceParts=/dev/null
          -o "Dir::State::Lists=$apt_dir/lists" -o Debug::NoLocking=1)
# As root, apt would hand the download to its own user, who cannot write in the build folder.
[ "$(id -u)" -ne 0 ] || apt_opts+=(-o APT::Sandbox::User=root)

versions=""
if apt-get "${apt_opts[@]}" update -qq >"$apt_dir/update.log" 2>&1; then
    for p in "${packages[@]}"; do
        v="$(apt-cache "${apt_opts[@]}" showsrc "$p" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -1)"
        [ -n "$v" ] || { echo "web-libs: no source package $p" >&2; exit 1; }
        versions+="$p=$v "
    done
    echo "$versions" >"$cache/versions-last"
elif [ -f "$cache/versions-last" ]; then
    echo "web-libs: cannot reach the source list; using the versions of the last run" >&2
    versions="$(cat "$cache/versions-last")"
else
    echo "web-libs: cannot reach the source list ($apt_dir/update.log)" >&2
    exit 1
fi
key="$( (echo "$versions"; emcc --version | head -1; cat "${BASH_SOURCE[0]}") | sha256sum | cut -c1-16)"
prefix="$cache/prefix-$key"
if [ -f "$prefix/.complete" ]; then
    echo "web-libs: cached in $prefix"
    echo "$prefix"
    exit 0
fi

echo "web-libs: building $versions"
rm -rf "$prefix"
mkdir -p "$prefix"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

fetch() {  # package -> prints the unpacked folder
    local p="$1" dir="$work/src/$1"
    if [ ! -f "$dir/.unpacked" ]; then
        rm -rf "$dir"
        mkdir -p "$dir"
        (cd "$dir" && apt-get "${apt_opts[@]}" source -qq --download-only "$p" >/dev/null &&
            dpkg-source --no-check -x ./*.dsc tree >/dev/null) ||
            { echo "web-libs: cannot fetch the source package $p" >&2; exit 1; }
        touch "$dir/.unpacked"
    fi
    echo "$dir/tree"
}

cm() {  # source-dir build-name [cmake options...]
    local srcdir="$1" name="$2"; shift 2
    local b="$work/build/$name"
    [ -d "$srcdir" ] || { echo "web-libs: no sources for $name" >&2; exit 1; }
    mkdir -p "$work/build"
    rm -rf "$b"
    emcmake cmake -S "$srcdir" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$b.log" 2>&1 ||
        { tail -30 "$b.log" >&2; exit 1; }
    ninja -C "$b" -j "$jobs" install >>"$b.log" 2>&1 || { tail -30 "$b.log" >&2; exit 1; }
    echo "web-libs: $name done"
}

zlib() {
    # zlib's own CMake file wants a Windows resource Debian's source leaves out: compile it directly.
    local zsrc f
    zsrc="$(fetch zlib)"
    mkdir -p "$work/build/zlib" "$prefix/lib" "$prefix/include"
    (set -e; cd "$work/build/zlib"
        for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees uncompr zutil; do
            emcc -O2 -DHAVE_UNISTD_H -c "$zsrc/$f.c" -o "$f.o"
        done
        emar rcs "$prefix/lib/libz.a" ./*.o)
    cp "$zsrc/zlib.h" "$zsrc/zconf.h" "$prefix/include/"
    echo "web-libs: zlib done"
}

# SDL2's configuration alone takes minutes (hundreds of checks, each linked by emcc, one at a
# time), so it runs beside the other libraries; that side keeps one job for it.
side_jobs=$((jobs > 1 ? jobs - 1 : 1))
mkdir -p "$work/build"
(cm "$(fetch libsdl2)" sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF) &
sdl_pid=$!
(set -e
    jobs=$side_jobs
    zlib
    cm "$(fetch libpng1.6)" libpng -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
        -DZLIB_ROOT="$prefix" -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
    cm "$(fetch freetype)" freetype -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON \
        -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
    cm "$(fetch box2d)" box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
    cm "$(fetch pugixml)" pugixml -DPUGIXML_BUILD_TESTS=OFF
    # Sources for the two SDL2 libraries below, while SDL2 still configures.
    fetch libsdl2-ttf >/dev/null
    fetch libsdl2-mixer >/dev/null)
side_rc=$?
wait "$sdl_pid"
sdl_rc=$?
[ "$side_rc" -eq 0 ] && [ "$sdl_rc" -eq 0 ] || { echo "web-libs: a library failed to build (logs in $work/build)" >&2; exit 1; }
cm "$(fetch libsdl2-ttf)" sdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
    -DSDL2TTF_INSTALL=ON -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2"
# Only what the game's sounds are: WAV and MP3 (the built-in decoder, no extra library).
cm "$(fetch libsdl2-mixer)" sdl2-mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_INSTALL=ON \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
    -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON \
    -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_WAVE=ON

echo "$versions" >"$prefix/versions"
touch "$prefix/.complete"
# Libraries of older versions or recipes are not used again.
for old in "$cache"/prefix-*; do
    [ "$old" = "$prefix" ] || rm -rf "$old"
done
echo "$prefix"
