#!/bin/sh
# Runs a Windows program under Wine: wine-run.sh PREFIX LOCALES PROGRAM ARGS
# PREFIX is the build's own Wine prefix, LOCALES a folder holding the
# generated ja_JP.UTF-8 locale. Wine's ANSI code page follows the Unix
# locale: C.UTF-8 gives 1252, ja_JP.UTF-8 gives 932 (DOVRIN_WINE_LANG).
# Windows are shown on DOVRIN_WINE_DISPLAY, else on the display kept in
# PREFIX/x-display (the virtual X server of the tests' fixture,
# wine-fixture.sh); without either, on no display.
prefix=$1
locales=$2
shift 2
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEARCH=win64
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
unset DISPLAY WAYLAND_DISPLAY LANGUAGE LC_ALL
if [ -z "${DOVRIN_WINE_DISPLAY:-}" ] && [ -f "$prefix/x-display" ]; then
  DOVRIN_WINE_DISPLAY=$(cat "$prefix/x-display")
fi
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
