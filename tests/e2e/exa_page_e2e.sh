#!/usr/bin/env bash
# End to end on the page "綾織 0.97", with real X input on a virtual X server:
#  1. types the compiler folder, picks one source through the real open
#     dialog (its name typed into the file name field), turns encryption on
#     with a passphrase holding double-byte characters and blanks, presses
#     "作成", types the name into the real save dialog and presses Enter; the
#     written file must hold exactly the expected code page 932 bytes;
#  2. in a fresh window, "作成" with nothing filled in shows two warning
#     boxes ("警告"), the second only after the first has been dismissed,
#     and then nothing more.
#
# Usage: exa_page_e2e.sh PATH-TO-DOVRIN
#
# Every step waits for the program to show its effect before the next one
# (tests/e2e/x_input.sh). Keys go to a dialog or box only once it holds the
# X input focus; before that they would reach the main window, which a
# modal dialog disables. The program runs in the test's folder, where the
# file dialogs start, and the names typed into them are relative. The name
# field's completer lists the folder in the background; when a listing of
# the folder of an absolute name comes in after the dialog has closed, its
# completion list pops up late over the window and takes a click meant for
# the window.
#
# No window manager runs: Qt then gives the keyboard focus to each window it
# activates itself, so the dialogs and boxes take the typed keys; without a
# focused window, keys go to the window under the pointer. Controls are
# clicked at their places in the window's fixed layout. Every wait is
# bounded.
set -euo pipefail

app=${1:?usage: exa_page_e2e.sh PATH-TO-DOVRIN}
app=$(realpath "$app")
for tool in Xvfb xdotool xprop xwininfo xclip cmp; do
  command -v "$tool" >/dev/null || { echo "missing: $tool (scripts/install-deps.sh)"; exit 1; }
done

here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb.sh"
source "$here/x_input.sh"
start_xvfb || fail "no virtual X server"
pids+=("$XVFB_PID")
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
root=$(($(xwininfo -root | grep -o '0x[0-9a-f]*' | head -n 1)))

# Visible windows other than the main window and the root, named or not
# (the completion list of a file dialog has no name).
other_windows() {
  xdotool search --onlyvisible --name '' 2>/dev/null | grep -vx -e "$main" -e "$root" || true
}

# The window that holds the X input focus (none while the focus follows
# the pointer).
focused() {
  xdotool getwindowfocus -f 2>/dev/null || true
}

# Waits up to $2 seconds for a visible window named $1, other than the main
# window, to hold the input focus; prints its id. A window that is merely
# visible may not have been given the focus yet.
wait_focused() {
  local deadline=$((SECONDS + $2)) f
  while [ "$SECONDS" -lt "$deadline" ]; do
    f=$(focused)
    if [ -n "$f" ] && [ "$f" != "$main" ] && windows_named "$1" | grep -qx "$f"; then
      echo "$f"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# Clicks at x, y of the main window's client area. X delivers the click and
# the keys after it in order, so no pause is needed behind it.
click() {
  xdotool mousemove --window "$main" "$1" "$2" click 1
}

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
type_ascii 'C:\ayac'
wait_field 'C:\ayac'

click $add97
od=$(wait_focused . 20) || fail "OD97 did not open"
type_ascii title.aya
wait_field title.aya
xdotool key Return
wait_gone "$od" 20 || fail "OD97 did not close"
# The completion list of the name field may stay open after the dialog has
# closed; it holds the pointer, and the next click only closes it. Click a
# label until nothing but the main window is left.
for _ in $(seq 50); do
  [ -z "$(other_windows)" ] && break
  click $label5
  sleep 0.2
done
[ -z "$(other_windows)" ] || fail "a window stays open after OD97"

# The passphrase "key 綾織のパスワード 97": ASCII typed, Japanese pasted.
click $keychk
click $keyedit
type_ascii 'key '
expect_keylen 4
paste '綾織のパスワード'
expect_keylen 20
type_ascii ' 97&x%'
expect_keylen 26

click $sakusei97
gd=$(wait_focused . 20) || fail "GD did not open"
type_ascii exa.bat
wait_field exa.bat
xdotool key Return
wait_gone "$gd" 20 || fail "GD did not close"
# The file is written whole under a temporary name and renamed into place.
for _ in $(seq 200); do
  [ -e "$out" ] && break
  sleep 0.1
done
[ -e "$out" ] || fail "no file was written"

# 綾織のパスワード in code page 932, the "%" doubled for cmd.exe, then the
# picked path as Wine names it.
printf 'cd /d C:\\ayac\r\n\r\nayac -p"key \x88\xbb\x90\x44\x82\xcc\x83\x70\x83\x58\x83\x8f\x81\x5b\x83\x68 97&x%%%%" %s\r\n' \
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
stop_app

# --- 2. Nothing filled in: two warning boxes, one after the other.
start_app
click $tab_exa
click $sakusei97
boxes=0
# Enter goes to each box once it holds the focus; after the second box,
# the wait for a third one runs out.
while box=$(wait_focused '^警告$' 8); do
  count=$(windows_named '^警告$' | wc -l)
  [ "$count" -eq 1 ] || fail "$count warning boxes at once"
  boxes=$((boxes + 1))
  [ "$boxes" -le 3 ] || fail "more than three warning boxes"
  xdotool key Return
  wait_gone "$box" 20 || fail "warning box $boxes did not close on Enter"
done
[ "$boxes" -eq 2 ] || fail "$boxes warning boxes, expected 2"
others=$(windows_named . | grep -vx "$main" || true)
[ -z "$others" ] || fail "another window opened after the warnings"
kill -0 "$app_pid" 2>/dev/null || fail "the program ended"
echo "PASS: batch file written through the real dialogs; two warnings in turn"
