#!/bin/sh
# Runs a Windows program under Wine: wine-run.sh PREFIX LOCALES PROGRAM ARGS
# PREFIX is the build's own Wine prefix, LOCALES a folder holding the
# generated ja_JP.UTF-8 locale. Wine's ANSI code page follows the Unix
# locale: C.UTF-8 gives 1252, ja_JP.UTF-8 gives 932 (DOVRIN_WINE_LANG).
# Windows are shown on DOVRIN_WINE_DISPLAY (the virtual X server that
# wine-test.sh starts for the window's tests); without it, on no display.
prefix=$1
locales=$2
shift 2
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEARCH=win64
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
unset DISPLAY WAYLAND_DISPLAY LANGUAGE LC_ALL
if [ -n "${DOVRIN_WINE_DISPLAY:-}" ]; then
  export DISPLAY="$DOVRIN_WINE_DISPLAY"
fi
lang=${DOVRIN_WINE_LANG:-C.UTF-8}
case $lang in
  C.*) ;;
  *) export LOCPATH="$locales" ;;
esac
export LANG="$lang" LC_ALL="$lang"
exec /usr/lib/wine/wine64 "$@"
