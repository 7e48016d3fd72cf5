# Sourced: the Windows build's own Wine prefix, as its tests, the README's
# picture and the start-up bench use it. Both the prefix and the
# ja_JP.UTF-8 locale live inside the build folder (no root needed).
#
# wine_prefix BUILD   exports WINEPREFIX and Wine's settings for BUILD
# wine_locale BUILD   generates BUILD/locale/ja_JP.UTF-8 once
# wine_boot           starts the prefix's server (it keeps running; end it
#                     with `wineserver -k`), boots the prefix and gives it
#                     the fonts and settings below. Windows show on
#                     DOVRIN_WINE_DISPLAY, set before the first boot.

wine_prefix() {
  export WINEPREFIX="$1/wine-prefix" WINEDEBUG=-all WINEARCH=win64
  export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
}

wine_locale() {
  local locales="$1/locale"
  [ -e "$locales/ja_JP.UTF-8/LC_CTYPE" ] && return 0
  mkdir -p "$locales"
  # -c: the locale sources warn about a few characters; the result is fine.
  localedef -i ja_JP -c -f UTF-8 "$locales/ja_JP.UTF-8" >/dev/null 2>&1 || true
  if [ ! -e "$locales/ja_JP.UTF-8/LC_CTYPE" ]; then
    echo "wine-prefix: could not generate the ja_JP.UTF-8 locale" >&2
    return 1
  fi
}

wine_boot() {
  local here
  here=$(dirname "${BASH_SOURCE[0]}")
  _wine() {
    DISPLAY=${DOVRIN_WINE_DISPLAY:-} LANG=C.UTF-8 LC_ALL=C.UTF-8 /usr/lib/wine/wine64 "$@"
  }
  # One server and one boot for everything that follows: a fresh Wine
  # process otherwise starts the prefix's services and waits on them for
  # seconds.
  mkdir -p "$WINEPREFIX"
  wineserver -p >/dev/null 2>&1 || true # may already run for this prefix
  _wine wineboot -u >/dev/null 2>&1
  # The frames' caption font and the glyphs of their buttons.
  sh "$here/wine-fonts.sh" "$WINEPREFIX" || return 1
  # IPAPGothic has the metrics of the font Japanese Windows gives the
  # window, "ＭＳ Ｐゴシック", and answers to its name, so the layout is
  # measured as it will be there.
  _wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'ＭＳ Ｐゴシック' \
    /t REG_SZ /d IPAPGothic /f >/dev/null 2>&1
  # Under code page 932 Wine writes the captions in "MS UI Gothic"; without
  # a font that answers to that name the title "Dovrin" comes out spaced
  # wide.
  _wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'MS UI Gothic' \
    /t REG_SZ /d IPAPGothic /f >/dev/null 2>&1
  # Wine draws the windows' frames itself, as Windows does. A window left
  # to a window manager, which the virtual X server lacks, waits two
  # seconds for it each time it is hidden.
  _wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
}
