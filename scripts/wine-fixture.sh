#!/usr/bin/env bash
# The fixtures of the Windows build's tests (tests/windows/CMakeLists.txt),
# which CTest runs before and after the tests that need them:
#   wine-fixture.sh xvfb-start BUILD     a virtual X server for the windows;
#                                        its display is kept in the prefix
#                                        (BUILD/wine-prefix/x-display), where
#                                        wine-run.sh and the tests find it
#   wine-fixture.sh wine-start BUILD     the build's own Wine prefix and the
#                                        ja_JP.UTF-8 locale, made on first
#                                        use (scripts/wine-prefix.sh); one
#                                        server of that prefix, booted once
#                                        for all tests, on that display
#   wine-fixture.sh wine-stop BUILD      ends that server, and only that one
#   wine-fixture.sh xvfb-stop BUILD      ends the virtual X server
# What a setup leaves running keeps none of CTest's output open, so the
# setup test ends when its work is done.
set -euo pipefail
step=${1:?usage: wine-fixture.sh xvfb-start|wine-start|wine-stop|xvfb-stop BUILD}
build=$(cd "${2:?usage: wine-fixture.sh STEP BUILD}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine-prefix.sh"
wine_prefix "$build"
display_file=$WINEPREFIX/x-display
pid_file=$build/xvfb.pid

stop_xvfb() {
  if [ -f "$pid_file" ]; then
    kill "$(cat "$pid_file")" 2>/dev/null || true
  fi
  rm -f "$pid_file" "$display_file"
}

case $step in
  xvfb-start)
    stop_xvfb # one left by a run that was cut short
    source "$here/../tests/e2e/xvfb.sh"
    start_xvfb </dev/null || exit 1
    mkdir -p "$WINEPREFIX"
    echo "$XVFB_PID" >"$pid_file"
    echo "$DISPLAY" >"$display_file"
    echo "virtual X server on $DISPLAY"
    ;;
  wine-start)
    unset DISPLAY WAYLAND_DISPLAY
    wine_locale "$build"
    if [ -f "$display_file" ]; then
      export DOVRIN_WINE_DISPLAY
      DOVRIN_WINE_DISPLAY=$(cat "$display_file")
    fi
    # A server that listing the tests started, or a run cut short left,
    # does not know the display: end it and boot anew.
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
    wine_boot </dev/null
    echo "Wine prefix $WINEPREFIX booted${DOVRIN_WINE_DISPLAY:+, windows on $DOVRIN_WINE_DISPLAY}"
    ;;
  wine-stop)
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
    ;;
  xvfb-stop)
    stop_xvfb
    ;;
  *)
    echo "wine-fixture.sh: unknown step $step" >&2
    exit 2
    ;;
esac
