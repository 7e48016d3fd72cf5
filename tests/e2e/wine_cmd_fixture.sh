#!/usr/bin/env bash
# The fixture of the tests that run batch files with Wine's cmd.exe
# (wine_cmd.sh), in the folder DOVRIN_WINE_CMD names:
#   wine_cmd_fixture.sh start   makes the Japanese locale and the Wine
#                               prefix on first use, starts that prefix's
#                               server for all the tests, boots the prefix
#                               and builds the stand-in compiler ayac.exe
#   wine_cmd_fixture.sh stop    ends that server, and only that one, and
#                               waits until it is gone
# Exits 77 (skipped) when Wine or mingw-w64 is not installed.
set -euo pipefail
step=${1:?usage: wine_cmd_fixture.sh start|stop}
here=$(cd "$(dirname "$0")" && pwd)
wine_cmd_fixture=1
# shellcheck source=wine_cmd.sh
. "$here/wine_cmd.sh"

case $step in
  start)
    rm -f "$wine/ready"
    # The Japanese locale for Wine, from the locale sources of glibc.
    if [ ! -d "$wine/locale/ja_JP.UTF-8" ]; then
      mkdir -p "$wine/locale"
      localedef -i ja_JP -f UTF-8 "$wine/locale/ja_JP.UTF-8" >/dev/null 2>&1 ||
        [ -d "$wine/locale/ja_JP.UTF-8" ] ||
        fail "localedef could not build ja_JP.UTF-8 (package locales)"
    fi
    mkdir -p "$WINEPREFIX"
    # A server left by a run cut short is ended first. The new one stays
    # until the fixture's stop; it keeps none of CTest's output open.
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
    in_wine wineserver -p </dev/null >/dev/null 2>&1 || fail "wineserver did not start"
    in_wine "$loader" wineboot </dev/null >/dev/null 2>&1 || fail "wineboot failed"
    "$cc" -municode -static -static-libgcc -O2 -o "$wine/ayac.exe" \
      "$here/ayac_standin.c" || fail "the stand-in ayac.exe did not build"
    touch "$wine/ready"
    echo "Wine ready in $wine"
    ;;
  stop)
    rm -f "$wine/ready"
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
    ;;
  *) fail "unknown step $step" ;;
esac
