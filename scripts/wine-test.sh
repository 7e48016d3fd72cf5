#!/usr/bin/env bash
# Runs the Windows build's tests under Wine: wine-test.sh BUILD_DIR [CTEST ARGS]
# Makes the build's own Wine prefix and the ja_JP.UTF-8 locale on first use
# (both inside BUILD_DIR, no root needed; scripts/wine-prefix.sh), starts
# that prefix's server once for all tests, runs CTest and ends that server,
# and only that one.
set -euo pipefail
build=$(cd "$1" && pwd)
shift
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine-prefix.sh"
wine_prefix "$build"
unset DISPLAY WAYLAND_DISPLAY
wine_locale "$build"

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
  source "$here/../tests/e2e/xvfb.sh"
  start_xvfb || { echo "wine-test: no virtual X server" >&2; exit 1; }
  xvfb_pid=$XVFB_PID
  export DOVRIN_WINE_DISPLAY=$DISPLAY
  unset DISPLAY
fi

wine_boot

cd "$build"
ctest --output-on-failure "$@"
