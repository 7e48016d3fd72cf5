#!/usr/bin/env bash
# End to end on the page "綾織 0.97", with real X input on a virtual X server:
#  1. types the compiler folder, picks one source through the real open
#     dialog (its path typed into the file name field), turns encryption on
#     with a passphrase holding double-byte characters, presses "作成", types
#     the path into the real save dialog and presses Enter; the written file
#     must hold exactly the expected code page 932 bytes;
#  2. in a fresh window, "作成" with nothing filled in shows two warning
#     boxes ("警告"), the second only after the first has been dismissed,
#     and then nothing more.
#
# Usage: exa_page_e2e.sh PATH-TO-DOVRIN
#
# No window manager runs: Qt then gives the keyboard focus to each window it
# activates itself, so the dialogs and boxes take the typed keys. Controls
# are clicked at their places in the window's fixed layout. Every wait is
# bounded; the whole test ends within about a minute.
set -euo pipefail

app=${1:?usage: exa_page_e2e.sh PATH-TO-DOVRIN}
for tool in Xvfb xdotool xprop cmp; do
  command -v "$tool" >/dev/null || { echo "missing: $tool (scripts/install-deps.sh)"; exit 1; }
done

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  exit 1
}

source "$(dirname "$0")/xvfb.sh"
start_xvfb || fail "no virtual X server"
pids+=("$XVFB_PID")
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
# xdotool reads the text to type, and the names to search for, in the
# locale's encoding: they are UTF-8 here whatever the caller's locale.
export LC_ALL=C.UTF-8

# Visible top-level windows whose name matches $1 (a regular expression).
windows_named() {
  xdotool search --onlyvisible --name "$1" 2>/dev/null || true
}

# Waits up to $2 seconds for a visible window named $1 other than the main
# window; prints its id.
wait_window() {
  local deadline=$((SECONDS + $2)) w
  while [ "$SECONDS" -lt "$deadline" ]; do
    for w in $(windows_named "$1"); do
      if [ "$w" != "$main" ]; then
        echo "$w"
        return 0
      fi
    done
    sleep 0.1
  done
  return 1
}

# Waits up to $2 seconds for window $1 to be gone.
wait_gone() {
  local deadline=$((SECONDS + $2))
  while [ "$SECONDS" -lt "$deadline" ]; do
    xdotool getwindowname "$1" >/dev/null 2>&1 || return 0
    windows_named . | grep -qx "$1" || return 0
    sleep 0.1
  done
  return 1
}

start_app() {
  "$app" >>"$work/app.log" 2>&1 &
  app_pid=$!
  pids+=($app_pid)
  main=$(timeout 20 xdotool search --sync --onlyvisible --name '^Dovrin$' |
    head -n 1) || fail "no window named Dovrin appeared"
  sleep 0.3
}

# Clicks at x, y of the main window's client area.
click() {
  xdotool mousemove --window "$main" "$1" "$2" click 1
  sleep 0.3
}

# Places in the client area: the page "綾織 0.97" begins at about 12, 33
# under its tab; each point is well inside its control.
tab_exa="87 18"
label5="28 46"       # a label: a click there does nothing
ayaedit97="328 48"
add97="60 109"
keychk="40 157"      # inside GroupBox2
keyedit="300 174"
sakusei97="96 333"

# --- 1. Fill the page and save through the real dialogs.
src="$work/title.aya"
out="$work/exa.bat"
: >"$src"
# A picked file is written as Wine names it; with no Wine prefix "/" is Z:\.
export WINEPREFIX="$work/no-wine-prefix"
wine_src="Z:$(printf '%s' "$src" | tr / '\\')"
start_app
click $tab_exa
click $ayaedit97
xdotool type --delay 20 'C:\ayac'

click $add97
od=$(wait_window . 10) || fail "OD97 did not open"
xdotool type --delay 20 "$src"
xdotool key Return
wait_gone "$od" 10 || fail "OD97 did not close"
# A completion list the dialog may leave open takes the next click.
click $label5

click $keychk
click $keyedit
xdotool type --delay 30 'key綾織のパスワードx'

click $sakusei97
gd=$(wait_window . 10) || fail "GD did not open"
xdotool type --delay 20 "$out"
xdotool key Return
wait_gone "$gd" 10 || fail "GD did not close"
for _ in $(seq 50); do
  [ -s "$out" ] && break
  sleep 0.1
done
[ -e "$out" ] || fail "no file was written"

# 綾織のパスワード in code page 932, then the picked path as Wine names it.
printf 'cd C:\\ayac\r\n\r\nayac -p"key\x88\xbb\x90\x44\x82\xcc\x83\x70\x83\x58\x83\x8f\x81\x5b\x83\x68x" %s\r\n' \
  "$wine_src" >"$work/expected.bat"
if ! cmp "$out" "$work/expected.bat"; then
  echo "written:"
  od -c "$out" | head -20
  echo "expected:"
  od -c "$work/expected.bat" | head -20
  fail "the written batch file differs"
fi
[ -z "$(windows_named '^警告$')" ] || fail "a warning box is open"
echo "ok: page filled with real input, batch file written byte for byte"
kill "$app_pid" 2>/dev/null || true
wait "$app_pid" 2>/dev/null || true

# --- 2. Nothing filled in: two warning boxes, one after the other.
start_app
click $tab_exa
click $sakusei97
boxes=0
while box=$(wait_window '^警告$' 5); do
  count=$(windows_named '^警告$' | wc -l)
  [ "$count" -eq 1 ] || fail "$count warning boxes at once"
  boxes=$((boxes + 1))
  [ "$boxes" -le 3 ] || fail "more than three warning boxes"
  xdotool key Return
  wait_gone "$box" 10 || fail "warning box $boxes did not close on Enter"
done
[ "$boxes" -eq 2 ] || fail "$boxes warning boxes, expected 2"
others=$(windows_named . | grep -vx "$main" || true)
[ -z "$others" ] || fail "another window opened after the warnings"
kill -0 "$app_pid" 2>/dev/null || fail "the program ended"
echo "PASS: batch file written through the real dialogs; two warnings in turn"
