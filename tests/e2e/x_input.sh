# shellcheck shell=bash
# Sourced by the end-to-end tests that drive the window with real X input
# (tests/e2e/*_e2e.sh, tests/windows/window_e2e.sh).
#
# Sourcing makes the test's folder $work and ends, when the test ends,
# every process listed in `pids` and removes $work. The caller sets `app`,
# the program, and `launcher` (an array, empty for a Linux program) to
# start it with; `main` is the main window once start_app has found it.
#
# Every step waits for the program to show its effect before the next one,
# so a test does not depend on how fast the machine is:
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
# Every wait is bounded.

# xdotool and xclip read text, and the names to search for, in the locale's
# encoding: they are UTF-8 here whatever the caller's locale.
export LC_ALL=C.UTF-8

work=$(mktemp -d)
pids=()
launcher=()
main=""
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  [ -s "$work/app.log" ] && sed 's/^/  app: /' "$work/app.log" | tail -n 20
  exit 1
}

# Visible top-level windows whose name matches $1 (a regular expression).
windows_named() {
  xdotool search --onlyvisible --name "$1" 2>/dev/null || true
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

# Starts the program in $work, where the file dialogs start, with the
# arguments given, and waits up to a minute for its window "Dovrin" (or
# "FILE - Dovrin" once a batch file given opened); the program's output
# goes to $work/app.log.
start_app() {
  (cd "$work" && exec "${launcher[@]}" "$app" "$@") >>"$work/app.log" 2>&1 &
  app_pid=$!
  pids+=($app_pid)
  main=$(timeout 60 xdotool search --sync --onlyvisible --name '^(.* - )?Dovrin$' | head -n 1) ||
    fail "no window named Dovrin appeared"
}

# Ends the program and waits until its window is gone (under Wine the
# window belongs to Wine's processes).
stop_app() {
  kill "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
  wait_gone "$main" 20 || true
  main=""
}

# Types $1, which must be ASCII, as key events into the focused field,
# ${type_delay:-20} ms apart.
type_ascii() {
  if LC_ALL=C grep -q '[^ -~]' <<<"$1"; then
    fail "type_ascii: '$1' is not printable ASCII; paste it instead"
  fi
  xdotool type --delay "${type_delay:-20}" -- "$1"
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

# Waits up to 30 seconds for the focused text field to hold exactly $1:
# selects all and copies, over and over, until the clipboard shows it; then
# puts the cursor at the end, so that typing goes on behind the text. $1 must
# differ from what the clipboard held before.
wait_field() {
  local deadline=$((SECONDS + 30)) got=""
  while [ "$SECONDS" -lt "$deadline" ]; do
    xdotool key ctrl+a ctrl+c
    sleep 0.2
    got=$(clipboard)
    if [ "$got" = "$1" ]; then
      xdotool key End
      return 0
    fi
    sleep 0.2
  done
  fail "the field holds '$got', expected '$1'"
}

# Places in the client area of the window's fixed layout: the page
# "綾織 0.97" begins at about 12, 33 under its tab; each point is well
# inside its control. The caller defines click X Y.
tab_exa="87 18"
label5="28 46" # a label: a click there does nothing
ayaedit97="328 48"
add97="60 109"
keychk="40 157" # inside GroupBox2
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
