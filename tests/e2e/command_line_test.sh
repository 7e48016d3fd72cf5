#!/usr/bin/env bash
# The window program's --help and --version: their text on standard
# output, nothing on standard error, status 0, with no display at all (so
# no window), wherever the option stands; Japanese under a Japanese locale.
# Usage: command_line_test.sh DOVRIN VERSION
set -uo pipefail
dovrin=$1
version=$2
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM LANGUAGE LC_MESSAGES LANG
export LC_ALL=C
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

# run LOCALE ARGS...: the status, standard output and standard error of one
# run in $rc, $dir/out and $dir/err.
run() {
  local locale=$1
  shift
  LC_ALL=$locale timeout 20 "$dovrin" "$@" >"$dir/out" 2>"$dir/err"
  rc=$?
}

expect_text() {  # expect_text WHAT FIRST-LINE LOCALE ARGS...
  local what=$1 first=$2
  shift 2
  run "$@"
  [ "$rc" -eq 0 ] || fail "$what: status $rc ($(cat "$dir/err"))"
  [ ! -s "$dir/err" ] || fail "$what: standard error holds $(cat "$dir/err")"
  [ "$(head -n 1 "$dir/out")" = "$first" ] ||
    fail "$what: the text begins with $(head -n 1 "$dir/out"), not $first"
}

expect_text "--help" "Usage:" C --help
grep -qx '  dovrin \[BATCH-FILE\]' "$dir/out" || fail "--help: no synopsis: $(cat "$dir/out")"
grep -q -- '--version' "$dir/out" || fail "--help: --version is not told"
expect_text "-h" "Usage:" C -h
expect_text "--help after a file" "Usage:" C build.bat --help
expect_text "--help after --version" "Usage:" C --version --help
expect_text "--help in Japanese" "使い方:" ja_JP.UTF-8 --help
grep -qx '  dovrin \[バッチファイル\]' "$dir/out" || fail "--help in Japanese: no synopsis"
expect_text "--version" "dovrin (Dovrin) $version" C --version
[ "$(cat "$dir/out")" = "dovrin (Dovrin) $version"$'\n'"Licence: MIT" ] ||
  fail "--version: $(cat "$dir/out")"
expect_text "--version after a file" "dovrin (Dovrin) $version" ja_JP.UTF-8 a.bat --version

# A full standard output is a failed write, said on standard error.
LC_ALL=C.UTF-8 timeout 20 "$dovrin" --help >/dev/full 2>"$dir/err"
rc=$?
[ "$rc" -ne 0 ] || fail "--help into /dev/full: status 0"
grep -q 'ストリームへの書き込みエラー' "$dir/err" || fail "--help into /dev/full: $(cat "$dir/err")"

# Anything else still wants the window, and so a display.
run C build.bat
[ "$rc" -eq 1 ] && grep -q 'no display' "$dir/err" ||
  fail "a file argument without a display: status $rc, $(cat "$dir/err")"

[ "$status" -eq 0 ] && echo PASS
exit "$status"
