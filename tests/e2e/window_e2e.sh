#!/usr/bin/env bash
# End to end: starts the built program on a virtual X server and checks,
# with real X input, that the window "Dovrin" appears with its fixed client
# size of 537 x 357, and that closing it ends the program with status 0.
#
# Usage: window_e2e.sh PATH-TO-DOVRIN
#
# Closing: X itself has no "close" for another client's window; a window
# manager turns the user's close key into a WM_DELETE_WINDOW message, which
# Qt handles as the close button. The test runs twm with a two-line setup
# (tests/e2e/twmrc) and presses Alt+F4 through XTEST (xdotool key), as a
# user would. Destroying or killing the window instead would end the
# program with an X error, not as a user closes it. The key goes out only
# once twm manages the window (it has set WM_STATE on it), since twm binds
# Alt+F4 on the windows it manages; a key sent earlier is lost.
set -euo pipefail

app=$(realpath "${1:?usage: window_e2e.sh PATH-TO-DOVRIN}")
here=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb twm xdotool xprop; do
  command -v "$tool" >/dev/null || { echo "missing: $tool (scripts/install-deps.sh)"; exit 1; }
done

source "$here/xvfb.sh"
source "$here/x_input.sh"
start_xvfb || fail "no virtual X server"
pids+=("$XVFB_PID")

# The C locale: a UTF-8 one would make twm look for fonts of every script.
LC_ALL=C twm -display "$DISPLAY" -f "$here/twmrc" >/dev/null 2>&1 &
twm_pid=$!
pids+=($twm_pid)

unset QT_QPA_PLATFORM WAYLAND_DISPLAY
start_app
wid=$main
echo "window $wid"

# twm adopts the window whether it started before or after the window
# appeared.
managed=0
for _ in $(seq 200); do
  kill -0 "$twm_pid" 2>/dev/null || fail "twm ended"
  if xprop -id "$wid" WM_STATE 2>/dev/null | grep -q "window state: Normal"; then
    managed=1
    break
  fi
  sleep 0.1
done
[ "$managed" -eq 1 ] || fail "twm did not manage the window"

# The client area, without the manager's frame.
eval "$(xdotool getwindowgeometry --shell "$wid")"
echo "client area ${WIDTH}x${HEIGHT}"
if [ "$WIDTH" != 537 ] || [ "$HEIGHT" != 357 ]; then
  echo "FAIL: client area ${WIDTH}x${HEIGHT}, expected 537x357"
  exit 1
fi
# Fixed size: the size hints allow exactly that size and no other.
hints=$(xprop -id "$wid" WM_NORMAL_HINTS)
echo "$hints" | grep -q "program specified minimum size: 537 by 357" &&
  echo "$hints" | grep -q "program specified maximum size: 537 by 357" || {
  echo "FAIL: the window can be resized:"
  echo "$hints"
  exit 1
}

# The program's own icon, 32 x 32, for the title bar and the task bar.
xprop -id "$wid" _NET_WM_ICON | grep -q "Icon (32 x 32)" || {
  echo "FAIL: the window has no 32 x 32 icon"
  exit 1
}

# Alt+F4 with the pointer over the window, as a user closes it.
xdotool mousemove --window "$wid" 200 200
xdotool key alt+F4

status=0
for _ in $(seq 300); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$app_pid" 2>/dev/null; then
  echo "FAIL: the program did not end when its window was closed"
  exit 1
fi
wait "$app_pid" || status=$?
if [ "$status" -ne 0 ]; then
  echo "FAIL: exit status $status"
  exit 1
fi
echo "PASS: window Dovrin 537x357, closed with Alt+F4, exit status 0"
