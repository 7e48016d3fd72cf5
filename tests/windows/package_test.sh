#!/usr/bin/env bash
# The zip for Windows users, as a user meets it:
#   package_test.sh PACKAGE-SCRIPT STRIP DOVRIN.EXE DOVRIN-BATCH.EXE WINE-RUN...
# makes the zip, checks what it holds, unpacks it into a folder with a
# Japanese name and a blank inside the Wine prefix, and starts both
# programs from there in the Japanese locale: dovrin-batch.exe writes a
# batch file, dovrin.exe shows its window.
set -euo pipefail
package=$1 strip=$2 window=$3 batch=$4
shift 4
wine_run=("$(realpath "$1")" "$(realpath "$2")" "$(realpath "$3")")  # wine-run.sh PREFIX LOCALES
prefix=${wine_run[1]}
export DOVRIN_WINE_LANG=ja_JP.UTF-8

fail() {
  echo "FAIL: $*"
  exit 1
}

work=$(mktemp -d)
unpacked="$prefix/drive_c/users/Public/綾織 ツール"
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  rm -rf "$work" "$unpacked"
}
trap cleanup EXIT

zip="$work/Dovrin-test-win64.zip"
bash "$package" "$zip" "$strip" "$window" "$batch" >/dev/null

names=$(unzip -Z1 "$zip" | LC_ALL=C sort)
for want in dovrin.exe dovrin-batch.exe README.txt LICENSE.txt \
  licenses/LGPL-3.0-only.txt licenses/GPL-3.0-only.txt licenses/THIRD-PARTY.txt; do
  grep -qx "Dovrin-test-win64/$want" <<<"$names" || fail "the zip lacks $want: $names"
done
# Everything sits in one folder named like the zip.
if grep -qv '^Dovrin-test-win64/' <<<"$names"; then fail "a name outside the folder: $names"; fi
# The licence folder holds the texts the list of components names, and no
# other: a text with no component in the exe is not carried.
list=$(unzip -p "$zip" Dovrin-test-win64/licenses/THIRD-PARTY.txt | tr -d '\r')
named=$(awk '/^  Text:/ { on = 1; $1 = "" } /^  [A-Z][a-z]*:/ && !/^  Text:/ { on = 0 }
             /^$/ { on = 0 } on' <<<"$list" | grep -o '[A-Za-z0-9_.-]*\.txt' | LC_ALL=C sort -u)
held=$(grep '^Dovrin-test-win64/licenses/.' <<<"$names" | sed 's|.*/||' | grep -vx THIRD-PARTY.txt | LC_ALL=C sort)
[ "$named" = "$held" ] || fail "the licence texts differ from those THIRD-PARTY.txt names: $(diff <(echo "$named") <(echo "$held") | grep '^[<>]' | tr '\n' ' ')"

mkdir -p "$unpacked"
unzip -q "$zip" -d "$unpacked"
home="$unpacked/Dovrin-test-win64"
readme="$home/README.txt"
[ "$(head -c 3 "$readme" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "README.txt has no byte-order mark"
if LC_ALL=C grep -q $'[^\r]$' <(tail -c +4 "$readme"); then fail "README.txt has a line without CR LF"; fi
iconv -f UTF-8 -t UTF-8 "$readme" >/dev/null || fail "README.txt is not UTF-8"
LC_ALL=C.UTF-8 grep -q '綾織' "$readme" || fail "README.txt is not the Japanese one"
# The Windows name of the unpacked folder.
winhome='C:\users\Public\綾織 ツール\Dovrin-test-win64'

# 1. The command-line tool, started from there, writes a batch file there.
(cd "$home" && "${wine_run[@]}" "$winhome\\dovrin-batch.exe" exa --compiler-dir 'C:\ayac' \
  --source 'C:\作業 場\表題.aya' --output "$winhome\\出力.bat") ||
  fail "dovrin-batch.exe did not run from the unpacked folder"
out="$home/出力.bat"
[ -f "$out" ] || fail "dovrin-batch.exe wrote no file"
# 表 ends in the byte 0x5C, which is no path delimiter.
expected=$(printf 'cd /d C:\\ayac\r\n\r\nayac "C:\\作業 場\\表題.aya"\r\n' | iconv -f UTF-8 -t CP932 | od -An -tx1)
[ "$(od -An -tx1 <"$out")" = "$expected" ] || {
  od -c "$out"
  fail "the batch file from the unpacked dovrin-batch.exe differs"
}

# 2. The window, started from there, opens and runs until it is closed.
# The virtual X server of the tests' fixture (scripts/wine-fixture.sh).
export DISPLAY=${DOVRIN_WINE_DISPLAY:-$(cat "$prefix/x-display" 2>/dev/null || true)}
[ -n "$DISPLAY" ] || { echo "FAIL: no virtual X server (the fixture windows.xvfb_start)"; exit 1; }
(cd "$home" && exec "${wine_run[@]}" "$winhome\\dovrin.exe") >"$work/window.log" 2>&1 &
app_pid=$!
window_id=$(timeout 60 xdotool search --sync --onlyvisible --name '^Dovrin$' | head -n 1) ||
  fail "no window named Dovrin appeared: $(cat "$work/window.log")"
kill -0 "$app_pid" 2>/dev/null || fail "dovrin.exe ended"
[ -n "$window_id" ] || fail "no window"
echo "PASS: the zip holds both programs, the texts and the licences; both run from a Japanese folder"
