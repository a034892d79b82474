#!/bin/bash
# `cmake --install` into a scratch prefix: the desktop entry and the AppStream metainfo pass
# their validators, every hicolor icon and the man page are there, and the installed programs
# find their assets beside themselves without ZORVANTH_ASSETS: the headless one draws the main
# menu, the desktop one opens its window under Xvfb.
# Usage: install_prefix.sh BUILD_DIR SOURCE_DIR
bin=""
source "$(dirname "${BASH_SOURCE[0]}")/lib/xvfb.sh"
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "install failed"; }

app=org.zorvanth.Zorvanth
desktop-file-validate "$prefix/share/applications/$app.desktop" || fail "the desktop entry does not validate"
appstreamcli validate --no-net "$prefix/share/metainfo/$app.metainfo.xml" >"$work/as.log" 2>&1 ||
    { cat "$work/as.log"; fail "the metainfo does not validate"; }
for size in 16 24 32 48 64 128 256 512; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$app.png"
    [ "$(identify -format '%wx%h' "$icon" 2>/dev/null)" = "${size}x${size}" ] || fail "no ${size}px icon"
done
[ -s "$prefix/share/man/man6/zorvanth.6" ] || fail "no man page"
grep -q "^Icon=$app$" "$prefix/share/applications/$app.desktop" || fail "the entry names another icon"

unset ZORVANTH_ASSETS
[ "$("$prefix/bin/zorvanth" --help | sed -n 's/^Assets in use: //p')" -ef "$prefix/share/zorvanth/assets" ] ||
    fail "the installed program does not use the installed assets"
"$prefix/bin/zorvanth" --version | grep -q "^zorvanth [0-9]" || fail "no version"
"$prefix/bin/zorvanth-headless" --frames 30 --screenshot "$work/menu.png" >"$work/facts" 2>>"$work/err" ||
    fail "the installed headless program did not run"
grep -q "scene=MainMenuScene" "$work/facts" || fail "not on the main menu: $(cat "$work/facts")"
require_bright "$work/menu.png" 0.05 "the installed program's menu"

bin="$prefix/bin/zorvanth"
xvfb_start 1024x768x24
game_start
sleep 1
game_stop
grep -q "scene=MainMenuScene" "$work/out" || fail "the installed desktop program did not show its menu"
echo PASS
