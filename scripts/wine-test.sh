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

stop() {
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
}
trap stop EXIT
# One server and one boot for all tests: a fresh Wine process otherwise
# starts the prefix's services and waits on them for seconds.
mkdir -p "$WINEPREFIX"
wineserver -p >/dev/null 2>&1 || true  # may already run for this prefix
LANG=C.UTF-8 LC_ALL=C.UTF-8 /usr/lib/wine/wine64 wineboot -u >/dev/null 2>&1

cd "$build"
ctest --output-on-failure "$@"
