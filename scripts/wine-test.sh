#!/usr/bin/env bash
# Runs the Windows build's tests under Wine: wine-test.sh BUILD_DIR [CTEST ARGS]
# Makes the build's own Wine prefix and the ja_JP.UTF-8 locale on first use
# (both inside BUILD_DIR, no root needed), starts that prefix's server once
# for all tests, runs CTest and ends that server, and only that one.
set -euo pipefail
build=$(cd "$1" && pwd)
shift
export WINEPREFIX="$build/wine-prefix" WINEDEBUG=-all WINEARCH=win64
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
unset DISPLAY WAYLAND_DISPLAY

locales="$build/locale"
if [ ! -e "$locales/ja_JP.UTF-8/LC_CTYPE" ]; then
  mkdir -p "$locales"
  # -c: the locale sources warn about a few characters; the result is fine.
  localedef -i ja_JP -c -f UTF-8 "$locales/ja_JP.UTF-8" >/dev/null 2>&1 || true
  if [ ! -e "$locales/ja_JP.UTF-8/LC_CTYPE" ]; then
    echo "wine-test: could not generate the ja_JP.UTF-8 locale" >&2
    exit 1
  fi
fi

xvfb_pid=""
stop() {
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
}
trap stop EXIT

# The window's tests show real windows: a virtual X server for the whole
# run, known to the prefix's desktop from its first boot on.
if [ -n "$(find "$build" -maxdepth 2 -name 'ui_tests.exe' -print -quit)" ]; then
  source "$(dirname "$0")/../tests/e2e/xvfb.sh"
  start_xvfb || { echo "wine-test: no virtual X server" >&2; exit 1; }
  xvfb_pid=$XVFB_PID
  export DOVRIN_WINE_DISPLAY=$DISPLAY
  unset DISPLAY
fi

# One server and one boot for all tests: a fresh Wine process otherwise
# starts the prefix's services and waits on them for seconds.
mkdir -p "$WINEPREFIX"
wineserver -p >/dev/null 2>&1 || true  # may already run for this prefix
run() {
  DISPLAY=${DOVRIN_WINE_DISPLAY:-} LANG=C.UTF-8 LC_ALL=C.UTF-8 /usr/lib/wine/wine64 "$@"
}
run wineboot -u >/dev/null 2>&1
# The frames' caption font and the glyphs of their buttons.
sh "$(dirname "$0")/wine-fonts.sh" "$WINEPREFIX"
# IPAPGothic has the metrics of the font Japanese Windows gives the window,
# "ＭＳ Ｐゴシック", and answers to its name, so the layout is measured as
# it will be there.
run reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'ＭＳ Ｐゴシック' \
  /t REG_SZ /d IPAPGothic /f >/dev/null 2>&1
# Wine draws the windows' frames itself, as Windows does. A window left to
# a window manager, which the virtual X server lacks, waits two seconds
# for it each time it is hidden.
run reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1

cd "$build"
ctest --output-on-failure "$@"
