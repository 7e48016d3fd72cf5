#!/usr/bin/env bash
# End to end with the real dovrin.exe under Wine, in the Japanese locale
# (Wine's ANSI code page 932) or, with DOVRIN_WINE_LANG=C.UTF-8, with code
# page 1252, on the virtual X server of wine-test.sh, with real X input:
#  1. fills the page "綾織 0.97": types the compiler folder, picks a source
#     through Wine's own open dialog, turns encryption on with a passphrase
#     holding Japanese text and blanks, presses "作成" and answers Wine's
#     own save dialog with a Japanese file name in a folder with a blank;
#     the written file must hold exactly the expected code page 932 bytes;
#  2. in a fresh window, "作成" with nothing filled in shows the warning
#     boxes ("警告"), one after the other, and then nothing more;
#  3. started as `dovrin.exe FILE.bat` (as Explorer starts it for a file
#     dropped on it), the window opens with the page of the file's job in
#     front and filled: "作成" at once, saving over the file in Wine's
#     save dialog, writes the very bytes of the file.
#
# Usage: window_e2e.sh DOVRIN.EXE WINE-RUN PREFIX LOCALES
#
# As in the Linux window's end-to-end test, every step waits for the
# program to show its effect (tests/e2e/x_input.sh). No window manager runs;
# Wine draws the windows' frames and moves the keyboard focus itself.
set -euo pipefail

app=$(realpath "${1:?usage: window_e2e.sh DOVRIN.EXE WINE-RUN PREFIX LOCALES}")
shift
wine_run=("$(realpath "$1")" "$(realpath "$2")" "$(realpath "$3")")
prefix=${wine_run[1]}
export DOVRIN_WINE_LANG=${DOVRIN_WINE_LANG:-ja_JP.UTF-8}
# The virtual X server of the tests' fixture (scripts/wine-fixture.sh).
export DISPLAY=${DOVRIN_WINE_DISPLAY:-$(cat "$prefix/x-display" 2>/dev/null || true)}
[ -n "$DISPLAY" ] || { echo "FAIL: no virtual X server (the fixture windows.xvfb_start)"; exit 1; }
for tool in xdotool xwininfo xclip cmp iconv; do
  command -v "$tool" >/dev/null || { echo "missing: $tool (scripts/install-deps.sh)"; exit 1; }
done
source "$(dirname "$0")/../e2e/x_input.sh"
launcher=("${wine_run[@]}")
type_delay=30

# Wine names Linux paths through its drive Z:.
winpath() { printf 'Z:%s' "$1" | tr / '\\'; }

# Waits up to $2 seconds for a visible window named $1 other than the main
# window; prints its id.
wait_window() {
  local deadline=$((SECONDS + $2)) w
  while [ "$SECONDS" -lt "$deadline" ]; do
    w=$(windows_named "$1" | grep -vx "${main:-none}" | head -n 1)
    if [ -n "$w" ]; then
      echo "$w"
      return 0
    fi
    sleep 0.2
  done
  return 1
}

# Waits up to $1 seconds for one of the system's file dialogs: a visible
# window of the program, other than the main window, of at least 400 x 300
# pixels (Wine's dialogs bear no name when the program gives them none).
wait_dialog() {
  local deadline=$((SECONDS + $1)) w
  while [ "$SECONDS" -lt "$deadline" ]; do
    for w in $(xdotool search --onlyvisible --class 'dovrin.exe' 2>/dev/null); do
      [ "$w" = "$main" ] && continue
      eval "$(xdotool getwindowgeometry --shell "$w" 2>/dev/null | grep -E '^(WIDTH|HEIGHT)=')"
      if [ "${WIDTH:-0}" -ge 400 ] && [ "${HEIGHT:-0}" -ge 300 ]; then
        echo "$w"
        return 0
      fi
    done
    sleep 0.2
  done
  return 1
}

# Clicks at x, y of the main window's client area. Wine draws the frame
# itself (the test prefix has no window manager to do it), so the client
# area begins inside the X window: its fixed 537 x 357 pixels sit between
# equal borders, under the caption.
click() {
  local w h
  eval "$(xdotool getwindowgeometry --shell "$main" | grep -E '^(WIDTH|HEIGHT)=')"
  w=$WIDTH h=$HEIGHT
  local border=$(((w - 537) / 2))
  local caption=$((h - 357 - border))
  xdotool mousemove --window "$main" $(($1 + border)) $(($2 + caption)) click 1
}

# --- 1. Fill the page and save through Wine's own dialogs.
: >"$work/title.aya"
mkdir "$work/作業 場"
out="$work/作業 場/出力バッチ.bat"
start_app
click $tab_exa
click $ayaedit97
type_ascii 'C:\ayac'
wait_field 'C:\ayac'

click $add97
od=$(wait_dialog 30) || fail "OD97 did not open"
# The dialog opens in the program's current folder with its name field
# focused.
sleep 1
type_ascii title.aya
xdotool key Return
wait_gone "$od" 30 || fail "OD97 did not close"

click $keychk
click $keyedit
type_ascii 'key '
expect_keylen 4
paste '綾織のパスワード'
expect_keylen 20
type_ascii ' 97&x%'
expect_keylen 26

click $sakusei97
gd=$(wait_dialog 30) || fail "GD did not open"
sleep 1
paste "$(winpath "$out")"
sleep 0.5
xdotool key Return
wait_gone "$gd" 30 || fail "GD did not close"
for _ in $(seq 100); do
  [ -e "$out" ] && break
  sleep 0.2
done
[ -e "$out" ] || fail "no file was written: $(ls -la "$work" "$work/作業 場")"

# The passphrase in code page 932 with its "%" doubled, then the picked
# path as the system's dialog gives it.
printf 'cd /d C:\\ayac\r\n\r\nayac -p"key 綾織のパスワード 97&x%%%%" %s\r\n' "$(winpath "$work/title.aya")" |
  iconv -f UTF-8 -t CP932 >"$work/expected.bat"
if ! cmp "$out" "$work/expected.bat"; then
  echo "written:"
  od -c "$out" | head -20
  echo "expected:"
  od -c "$work/expected.bat" | head -20
  fail "the written batch file differs"
fi
[ -z "$(windows_named '^警告$')" ] || fail "a warning box is open"
echo "ok: page filled with real input, saved through Wine's dialog, byte for byte"
stop_app

# --- 2. Nothing filled in: the warning boxes, one after the other.
start_app
click $tab_exa
click $sakusei97
boxes=0
while box=$(wait_window '^警告$' 10); do
  count=$(windows_named '^警告$' | wc -l)
  [ "$count" -eq 1 ] || fail "$count warning boxes at once"
  boxes=$((boxes + 1))
  [ "$boxes" -le 3 ] || fail "more than three warning boxes"
  xdotool key Return
  wait_gone "$box" 20 || fail "warning box $boxes did not close on Enter"
done
[ "$boxes" -eq 2 ] || fail "$boxes warning boxes, expected 2"
kill -0 "$app_pid" 2>/dev/null || fail "the program ended"
echo "ok: two warnings in turn"
stop_app

# --- 3. dovrin.exe FILE.bat: the page filled from the file. The worked
# example of the page "綾織 0.97", under a Japanese name in a folder with a
# blank.
batch="$work/作業 場/開く.bat"
printf 'cd /d C:\\ayac\r\n\r\n%s\r\n%s\r\npause\r\n%s\r\n\r\n%s\r\n%s\r\n' \
  'ayac -p"abcdefghijklmnop" C:\work\game\title.aya' \
  'ayac -p"abcdefghijklmnop" C:\work\lib\util.aya' \
  'ayac -p"abcdefghijklmnop" C:\work\game\main.aya' \
  'copy C:\work\game\*.exa D:\dist\' 'copy C:\work\lib\*.exa D:\dist\' >"$batch"
cp "$batch" "$work/opened.bat"
start_app "$(winpath "$batch")"
# The file opens once the window is shown.
sleep 2
[ -z "$(windows_named '^警告$')" ] || fail "opening the file showed a warning"
# Emptied, so that only a write gives the bytes back.
: >"$batch"
# No tab clicked: the file's page is in front.
click $sakusei97
gd=$(wait_dialog 30) || fail "GD did not open: the page was not filled"
sleep 1
# GD offers the opened file's name (and shows its folder). Wine's dialog
# saves a name it offers in the program's current folder, not in the
# folder it shows, so the whole path is given then, as in step 1; Wine asks
# before replacing the file, and the question is answered yes.
xdotool key Home shift+End ctrl+c
sleep 0.3
offered=$(clipboard)
[ "$offered" = "開く.bat" ] || fail "GD offers '$offered', not the opened file's name"
xdotool key End
xdotool key --repeat 20 BackSpace
paste "$(winpath "$batch")"
sleep 0.5
xdotool key Return
# Wine's dialogs bear no name: they are found by the program's class.
shown() { xdotool search --onlyvisible --class 'dovrin.exe' 2>/dev/null | grep -qx "$1"; }
asked=0
deadline=$((SECONDS + 30))
while [ "$SECONDS" -lt "$deadline" ] && shown "$gd"; do
  for w in $(xdotool search --onlyvisible --class 'dovrin.exe' 2>/dev/null); do
    if [ "$w" != "$main" ] && [ "$w" != "$gd" ]; then
      asked=1
      xdotool key y
      sleep 0.5
    fi
  done
  sleep 0.2
done
shown "$gd" && fail "GD did not close"
[ "$asked" -eq 1 ] || fail "GD did not ask before replacing the opened file"
for _ in $(seq 100); do
  [ -s "$batch" ] && break
  sleep 0.2
done
if ! cmp "$batch" "$work/opened.bat"; then
  od -c "$batch" | head -20
  fail "作成 after opening the file wrote other bytes"
fi
echo "PASS: batch file written through Wine's dialogs; two warnings in turn; dovrin.exe FILE.bat opens with its page filled"
