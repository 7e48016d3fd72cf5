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
# Every step waits for the program to show its effect before the next one,
# so the test does not depend on how fast the machine is:
#  - ASCII is typed as key events (xdotool type); every ASCII character has
#    a key of its own on the server's keymap. Japanese text arrives the way
#    it does on a desktop, in one piece: it is put on the clipboard (xclip)
#    and pasted with Ctrl+V. (Typing it through xdotool remaps a spare
#    keycode for each character, and a busy program can read a key after it
#    has been remapped for the next character.)
#  - After typing, the field is read back through the program itself:
#    Ctrl+A, Ctrl+C in the field, then the clipboard the program now owns.
#    The masked passphrase field refuses to copy, so its byte counter
#    `keylen`, which the program updates on every change, is read instead.
#  - Keys go to a dialog or box only once it holds the X input focus;
#    before that they would reach the main window, which a modal dialog
#    disables.
#  - The program runs in the test's folder, where the file dialogs start,
#    and the names typed into them are relative. The name field's completer
#    lists the folder in the background; when a listing of the folder of an
#    absolute name comes in after the dialog has closed, its completion list
#    pops up late over the window and takes a click meant for the window.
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
root=$(($(xwininfo -root | grep -o '0x[0-9a-f]*' | head -n 1)))
# xdotool and xclip read text, and the names to search for, in the locale's
# encoding: they are UTF-8 here whatever the caller's locale.
export LC_ALL=C.UTF-8

# Visible top-level windows whose name matches $1 (a regular expression).
windows_named() {
  xdotool search --onlyvisible --name "$1" 2>/dev/null || true
}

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
  (cd "$work" && exec "$app") >>"$work/app.log" 2>&1 &
  app_pid=$!
  pids+=($app_pid)
  main=$(timeout 20 xdotool search --sync --onlyvisible --name '^Dovrin$' |
    head -n 1) || fail "no window named Dovrin appeared"
}

# Clicks at x, y of the main window's client area. X delivers the click and
# the keys after it in order, so no pause is needed behind it.
click() {
  xdotool mousemove --window "$main" "$1" "$2" click 1
}

# Types $1, which must be ASCII, as key events into the focused field.
type_ascii() {
  if LC_ALL=C grep -q '[^ -~]' <<<"$1"; then
    fail "type_ascii: '$1' is not printable ASCII; paste it instead"
  fi
  xdotool type --delay 20 -- "$1"
}

# The clipboard's text; empty when nobody holds it or the holder is busy.
clipboard() {
  timeout 5 xclip -o -selection clipboard 2>/dev/null || true
}

# Pastes $1 into the focused field with Ctrl+V, as a desktop delivers text
# from another program or an input method: xclip holds it on the clipboard
# until the next copy takes the clipboard over.
paste() {
  printf '%s' "$1" | xclip -quiet -i -selection clipboard -t UTF8_STRING >/dev/null 2>&1 &
  pids+=($!)
  local deadline=$((SECONDS + 10))
  until [ "$(clipboard)" = "$1" ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "xclip did not take the clipboard"
    sleep 0.1
  done
  xdotool key ctrl+v
}

# Waits up to 20 seconds for the focused text field to hold exactly $1:
# selects all and copies, over and over, until the clipboard shows it; then
# puts the cursor at the end, so that typing goes on behind the text. $1 must
# differ from what the clipboard held before.
wait_field() {
  local deadline=$((SECONDS + 20)) got=""
  while [ "$SECONDS" -lt "$deadline" ]; do
    xdotool key ctrl+a ctrl+c
    got=$(clipboard)
    if [ "$got" = "$1" ]; then
      xdotool key End
      return 0
    fi
    sleep 0.2
  done
  fail "the field holds '$got', expected '$1'"
}

# Places in the client area: the page "綾織 0.97" begins at about 12, 33
# under its tab; each point is well inside its control.
tab_exa="87 18"
label5="28 46"       # a label: a click there does nothing
ayaedit97="328 48"
add97="60 109"
keychk="40 157"      # inside GroupBox2
keyedit="300 174"
keylen="470 174"
sakusei97="96 333"

# Reads the byte counter `keylen` and goes back to the end of the
# passphrase; fails unless the counter shows $1.
expect_keylen() {
  click $keylen
  wait_field "$1"
  click $keyedit
  xdotool key End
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
kill "$app_pid" 2>/dev/null || true
wait "$app_pid" 2>/dev/null || true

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
