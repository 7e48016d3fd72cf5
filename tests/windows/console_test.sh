#!/usr/bin/env bash
# Texts in a Japanese console under Wine: a program's standard streams on a
# pseudo-terminal are a console there (Wine's, in code page 932 under
# ja_JP). The usage and the messages show as the characters they are, the
# same text a redirected run writes in code page 932; a batch on standard
# output is its code page 932 bytes, which that console shows right too.
# Usage: console_test.sh [--detached START-DETACHED] PROGRAM WINE-RUN...
#   PROGRAM is dovrin-batch.exe or dovrin.exe (--help and --version only).
#   With --detached, every start on the console is made through
#   START-DETACHED.exe: with no console or standard handles of the
#   program's own, as a window program starts, so that its text shows only
#   through the console it attaches to.
set -uo pipefail
through=()
if [ "$1" = --detached ]; then
  through=("$(printf 'Z:%s' "$2" | tr / '\\')")
  shift 2
fi
program=$1
shift
wine_run=("$@")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }
name=$(basename "$program")${through:+ (started detached)}

# on_console LANG ARGS...: what the console shows (both streams), without
# the terminal's control sequences and CRs, in $dir/console; status in $rc.
on_console() {
  local lang=$1 line
  shift
  local started=$program
  # The starter names the program as Windows does.
  [ "${#through[@]}" -eq 0 ] || started=$(printf 'Z:%s' "$program" | tr / '\\')
  line=$(printf '%q ' "${wine_run[@]}" "${through[@]}" "$started" "$@")
  DOVRIN_WINE_LANG=$lang timeout 60 script -qec "$line" /dev/null </dev/null >"$dir/raw"
  rc=$?
  sed -e 's/\x1b\[[?0-9;]*[a-zA-Z]//g' -e 's/\r//g' "$dir/raw" >"$dir/console"
}

# redirected LANG ARGS...: standard output into $dir/out, no console.
redirected() {
  local lang=$1
  shift
  DOVRIN_WINE_LANG=$lang timeout 60 "${wine_run[@]}" "$program" "$@" \
    </dev/null >"$dir/out" 2>"$dir/err"
  rc=$?
}

# The usage on a Japanese console is the one a redirected run writes in
# code page 932 (the ANSI code page under ja_JP), character for character.
on_console ja_JP.UTF-8 --help
[ "$rc" -eq 0 ] || fail "$name --help on a console: status $rc"
[ "$(head -n 1 "$dir/console")" = "使い方:" ] ||
  fail "$name --help on a Japanese console begins with $(head -n 1 "$dir/console" | od -c | head -n 2)"
redirected ja_JP.UTF-8 --help
[ "$rc" -eq 0 ] || fail "$name --help redirected: status $rc"
if ! iconv -f CP932 -t UTF-8 "$dir/out" >"$dir/out.txt"; then
  fail "$name --help redirected under ja_JP is not code page 932"
elif ! diff <(grep -v '^$' "$dir/out.txt") <(grep -v '^$' "$dir/console") >"$dir/diff"; then
  fail "$name --help: the console shows other text than the redirected run wrote: $(head -n 20 "$dir/diff")"
fi
on_console C.UTF-8 --help
[ "$(head -n 1 "$dir/console")" = "Usage:" ] ||
  fail "$name --help on an English console begins with $(head -n 1 "$dir/console")"
on_console ja_JP.UTF-8 --version
[ "$rc" -eq 0 ] && grep -q '(Dovrin) ' "$dir/console" ||
  fail "$name --version on a console: status $rc, $(cat "$dir/console")"

if [ "$(basename "$program")" = dovrin-batch.exe ]; then
  # A message of standard error, and a batch on standard output.
  on_console ja_JP.UTF-8 exa --source a.aya --output -
  [ "$rc" -eq 1 ] && grep -qx 'ayacが置いてあるディレクトリを指定してください' "$dir/console" ||
    fail "a message on a Japanese console: status $rc, $(cat "$dir/console")"
  on_console ja_JP.UTF-8 exa --compiler-dir 'C:\作品' --source 'C:\作品\a.aya' --output -
  [ "$rc" -eq 0 ] && grep -qxF 'cd /d C:\作品' "$dir/console" &&
    grep -qxF 'ayac C:\作品\a.aya' "$dir/console" ||
    fail "a batch on a Japanese console: status $rc, $(cat "$dir/console")"
fi

[ "$status" -eq 0 ] && echo PASS
exit "$status"
