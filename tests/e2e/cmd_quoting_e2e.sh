#!/usr/bin/env bash
# End to end with a real cmd.exe: batch files written by dovrin-batch for
# texts that cmd.exe misreads unless they are quoted (R&D, 100%, My Games, a
# passphrase with & and %PATH%, katakana whose trail bytes look like ^ and |,
# copy lines with blanks in folder and destination, + and / in paths, a
# passphrase ending in backslashes) are run by Wine's cmd.exe. A stand-in
# ayac.exe, built with mingw-w64, records every argument it receives and
# makes the file the compiler would make; the test then checks that each
# argument is exactly the text given, that the copy lines copied the files,
# and that a copy into a missing folder fails instead of making a file of
# that name. The copy method "*.outファイルすべて" must bring every output to
# every destination, whatever its name; texts with "!" must arrive whole
# also where delayed expansion is on (cmd /v:on). Last, Linux names that no
# Windows name can be: cmd.exe cannot open them by the names a batch line
# would carry, and --wine-paths refuses them.
#
# Usage: cmd_quoting_e2e.sh PATH-TO-DOVRIN-BATCH WORK-DIR
# Exits 77 (skipped) when Wine or mingw-w64 is not installed. Wine is made
# ready by the fixture wine_cmd, in the folder DOVRIN_WINE_CMD names
# (wine_cmd.sh).
set -euo pipefail

tool=${1:?usage: cmd_quoting_e2e.sh PATH-TO-DOVRIN-BATCH WORK-DIR}
work=${2:?usage: cmd_quoting_e2e.sh PATH-TO-DOVRIN-BATCH WORK-DIR}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=wine_cmd.sh
. "$here/wine_cmd.sh"
export AYAC_LOG

root=$work/root
rm -rf "$root" "$work/log.txt" "$work"/case*.bat "$work"/case*.txt
mkdir -p "$root/My Tools"
cp "$wine/ayac.exe" "$root/My Tools/ayac.exe"

for d in "R&D" "100%" "My Games" "My Games/sub" "タポ" "a=b;c,d^e" \
         "out dir" "R&D 100%" "out dir2" "made dir" "ソ" "given dir" "a+b" \
         "dest+1" "dest+2"; do
  mkdir -p "$root/$d"
done
for f in "R&D/x.aya" "100%/y.aya" "My Games/a.aya" "My Games/sub/c.aya" \
         "My Games/z.aya" "タポ/b.aya" "a=b;c,d^e/f.aya" "a+b/c.aya"; do
  : > "$root/$f"
done
tools=$(winpath "$root/My Tools")

# Runs case $1's batch file with cmd.exe, given the switches that follow
# (/v:on: delayed expansion on, as the registry can set it for every
# cmd.exe); its arguments in $work/$1.args.
run_case() {
  local name=$1 bat
  shift
  bat=$(winpath "$work/$name.bat")
  AYAC_LOG=$(winpath "$work/$name.log")
  rm -f "$work/$name.log"
  # cmd.exe's status is that of the batch file's last command; what counts
  # is what ayac received and what the copy lines copied.
  local status=0
  (cd "$work" && in_wine "$loader" cmd "$@" /c "$bat" </dev/null >"$work/$name.cmd.txt" 2>&1) ||
    status=$?
  echo "$name: cmd.exe ended with status $status" >>"$work/$name.cmd.txt"
  [ -f "$work/$name.log" ] || fail "$name: ayac.exe never ran; cmd.exe said:
$(cat "$work/$name.cmd.txt")"
  ! grep -q '^FAILED ' "$work/$name.log" || fail "$name: ayac.exe could not make a file:
$(grep '^FAILED ' "$work/$name.log")"
  grep '^ARG ' "$work/$name.log" | sed 's/^ARG //' >"$work/$name.args"
}

# The lines of `expected` (one argument a line) against what ayac received.
check_args() {
  local name=$1 expected=$2
  printf '%s\n' "$expected" >"$work/$name.want"
  diff -u "$work/$name.want" "$work/$name.args" >"$work/$name.diff" ||
    fail "$name: the arguments differ from the texts given:
$(cat "$work/$name.diff")
cmd.exe said:
$(cat "$work/$name.cmd.txt")"
}

# File $1 must exist and hold "from SOURCE" for the Windows path $2.
check_file() {
  [ -f "$1" ] || fail "missing: $1"
  [ "$(cat "$1")" = "from $2" ] || fail "$1 holds '$(cat "$1")', not 'from $2'"
}

# Nothing may be at $1: no copy made a file of a missing folder's name.
check_absent() { [ ! -e "$1" ] || fail "$1 exists: a copy line made it"; }

# cmd.exe said in case $1, at least $2 times (once a line; Wine says it once
# a file too), that a copy line's folder is missing (Windows:
# 「指定されたパスが見つかりません。」, Wine: 「パスが見つかりません。」).
check_said_missing() {
  local said
  said=$(iconv -f CP932 -t UTF-8 "$work/$1.cmd.txt" | grep -c 'パスが見つかりません' || true)
  [ "$said" -ge "$2" ] || fail "$1: cmd.exe said $said times, not $2, that a folder is missing:
$(iconv -f CP932 -t UTF-8 "$work/$1.cmd.txt")"
}

# --- exa, encrypted, every .exa file of each folder copied to two places.
pass='pass&calc&%PATH%^|<>()word'
printf '%s\n' "$pass" >"$work/pass.txt"
sources=()
for f in "R&D/x.aya" "100%/y.aya" "My Games/a.aya" "My Games/sub/c.aya" \
         "My Games/z.aya" "タポ/b.aya"; do
  sources+=("$(winpath "$root/$f")")
done
args=()
for s in "${sources[@]}"; do args+=(--source "$s"); done
"$tool" exa --compiler-dir "$tools" "${args[@]}" --encrypt \
  --passphrase-file "$work/pass.txt" --copy \
  --dest1 "$(winpath "$root/out dir")" --dest2 "$(winpath "$root/R&D 100%")" \
  --output "$work/case1.bat" || fail "dovrin-batch exa failed"
run_case case1
want=""
for s in "${sources[@]}"; do want+="-p$pass"$'\n'"$s"$'\n'; done
check_args case1 "${want%$'\n'}"
for f in "R&D/x" "100%/y" "My Games/a" "My Games/sub/c" "My Games/z" "タポ/b"; do
  src=$(winpath "$root/$f.aya")
  check_file "$root/$f.exa" "$src"
  base=${f##*/}
  # Each folder's files are copied; a sub-folder's land there too.
  check_file "$root/out dir/$base.exa" "$src"
  check_file "$root/R&D 100%/$base.exa" "$src"
done

# --- out, the made files copied one by one.
entries=("R&D 100%.out=$(winpath "$root/My Games/a.aya")"
         "タポ.out=$(winpath "$root/タポ/b.aya")"
         "a,b;c^d.out=$(winpath "$root/a=b;c,d^e/f.aya")")
args=()
for e in "${entries[@]}"; do args+=(--entry "$e"); done
"$tool" out --compiler-dir "$tools" "${args[@]}" --copy --copy-method made \
  --dest1 "$(winpath "$root/out dir2")" --output "$work/case2.bat" ||
  fail "dovrin-batch out failed"
run_case case2
want=""
for e in "${entries[@]}"; do want+="-o${e%%=*}"$'\n'"${e#*=}"$'\n'; done
check_args case2 "${want%$'\n'}"
for e in "${entries[@]}"; do
  check_file "$root/My Tools/${e%%=*}" "${e#*=}"
  check_file "$root/out dir2/${e%%=*}" "${e#*=}"
done
case2_entries=("${entries[@]}")

# --- exa, plain, the made .exa files copied one by one.
sources=("$(winpath "$root/a=b;c,d^e/f.aya")" "$(winpath "$root/タポ/b.aya")")
"$tool" exa --compiler-dir "$tools" --source "${sources[0]}" \
  --source "${sources[1]}" --copy --copy-method made \
  --dest1 "$(winpath "$root/made dir")" --output "$work/case3.bat" ||
  fail "dovrin-batch exa (made) failed"
run_case case3
check_args case3 "${sources[0]}"$'\n'"${sources[1]}"
check_file "$root/made dir/f.exa" "${sources[0]}"
check_file "$root/made dir/b.exa" "${sources[1]}"

# --- A copy destination is written as a folder, with its "\": a missing one
# stops its lines with an error and makes no file of its name; an existing
# one receives the files, also one whose name ends in ソ (0x83 0x5C, whose
# 0x5C is no delimiter).
sources=("$(winpath "$root/My Games/a.aya")" "$(winpath "$root/My Games/z.aya")")
"$tool" exa --compiler-dir "$tools" --source "${sources[0]}" \
  --source "${sources[1]}" --copy --copy-method made \
  --dest1 "$(winpath "$root/missing dir")" --dest2 "$(winpath "$root/ソ")" \
  --output "$work/case4.bat" || fail "dovrin-batch exa (destinations) failed"
run_case case4
check_args case4 "${sources[0]}"$'\n'"${sources[1]}"
check_absent "$root/missing dir"
check_said_missing case4 2
check_file "$root/ソ/a.exa" "${sources[0]}"
check_file "$root/ソ/z.exa" "${sources[1]}"

# Several files by a wildcard into a missing folder, unquoted, which COPY
# would otherwise join into one file; a folder given with its "" gets no
# second one.
"$tool" out --compiler-dir "$tools" --entry "aya00.out=${sources[0]}" \
  --entry "aya01.out=${sources[1]}" --copy \
  --dest1 "$(winpath "$root/missing")" --dest2 "$(winpath "$root/given dir")\\" \
  --output "$work/case5.bat" || fail "dovrin-batch out (destinations) failed"
run_case case5
check_args case5 "-oaya00.out"$'\n'"${sources[0]}"$'\n'"-oaya01.out"$'\n'"${sources[1]}"
check_absent "$root/missing"
check_said_missing case5 1
check_file "$root/given dir/aya00.out" "${sources[0]}"
check_file "$root/given dir/aya01.out" "${sources[1]}"

# --- "+" and "/" in a path, which COPY reads unquoted as joining files and
# as a switch. A passphrase ending in ソ and two backslashes: the compiler's
# parser halves backslashes before a quote, so the line doubles the real
# ones, and not the 0x5C of ソ.
src=$(winpath "$root/a+b")/c.aya
pass='key ending in ソ\\'
printf '%s\n' "$pass" >"$work/pass6.txt"
"$tool" exa --compiler-dir "$tools" --source "$src" --encrypt \
  --passphrase-file "$work/pass6.txt" --copy --copy-method made \
  --dest1 "$(winpath "$root/dest+1")" --output "$work/case6.bat" ||
  fail "dovrin-batch exa (+ and /) failed"
run_case case6
check_args case6 "-p$pass"$'\n'"$src"
check_file "$root/a+b/c.exa" "$src"
check_file "$root/dest+1/c.exa" "$src"

# ソ's 0x5C right before the closing quote is no backslash either.
pass='sixteen bytes and ソ'
printf '%s\n' "$pass" >"$work/pass7.txt"
"$tool" exa --compiler-dir "$tools" --source "$src" --encrypt \
  --passphrase-file "$work/pass7.txt" --output "$work/case7.bat" ||
  fail "dovrin-batch exa (ソ) failed"
run_case case7
check_args case7 "-p$pass"$'\n'"$src"

# Output names with "+", ending in ソ, or beginning with a blank. The last,
# ayac -o" lead.out" "...", is sound by cmd.exe's documented rules: the
# command name ends at the first blank outside quotes (after ayac), the rest
# of the line goes to the program as it is, and CommandLineToArgvW keeps a
# blank inside quotes. Should a Wine cmd.exe take such a line whole as one
# command name (「…を内部または外部コマンド…として認識できません」), that is a
# difference of Wine's, not a fault of the line; Wine 8 reads it as Windows.
entries=("a+b.out=${sources[0]}" "出力 ソ=${sources[1]}" " lead.out=${sources[0]}")
args=()
for e in "${entries[@]}"; do args+=(--entry "$e"); done
"$tool" out --compiler-dir "$tools" "${args[@]}" --copy --copy-method made \
  --dest1 "$(winpath "$root/dest+2")" --output "$work/case8.bat" ||
  fail "dovrin-batch out (names) failed"
run_case case8
want=""
for e in "${entries[@]}"; do want+="-o${e%%=*}"$'\n'"${e#*=}"$'\n'; done
check_args case8 "${want%$'\n'}"
for e in "${entries[@]}"; do
  check_file "$root/My Tools/${e%%=*}" "${e#*=}"
  check_file "$root/dest+2/${e%%=*}" "${e#*=}"
done

# --- "*.outファイルすべて": the pattern aya??.out, then by name every
# output it does not take, so that each reaches each destination: names
# of another shape, a hundred-and-first name, one or three characters
# where the pattern has two (Windows takes aya1.out, Wine does not), a
# double-byte character, letters in another case.
entries=()
for name in aya07.out AYA08.OUT title.out aya100.out aya1.out "aya表.out" \
            "aya 2.out" "出力.out"; do
  entries+=("$name=${sources[0]}")
done
args=()
for e in "${entries[@]}"; do args+=(--entry "$e"); done
mkdir -p "$root/all 1" "$root/all 2"
"$tool" out --compiler-dir "$tools" "${args[@]}" --copy \
  --dest1 "$(winpath "$root/all 1")" --dest2 "$(winpath "$root/all 2")" \
  --output "$work/case9.bat" || fail "dovrin-batch out (all files) failed"
run_case case9
want=""
for e in "${entries[@]}"; do want+="-o${e%%=*}"$'\n'"${e#*=}"$'\n'; done
check_args case9 "${want%$'\n'}"
for e in "${entries[@]}"; do
  for d in "all 1" "all 2"; do check_file "$root/$d/${e%%=*}" "${e#*=}"; done
done
# The names the pattern takes are left to it.
[ "$(grep -c '^copy ' "$work/case9.bat")" -eq 12 ] ||
  fail "case9: not one pattern line and five name lines a destination:
$(cat "$work/case9.bat")"

# --- "!" in every kind of text, run where delayed expansion is on: the
# batch file turns it off first, so !x! is no variable and no "!" is
# dropped. The same file where it is off, as cmd.exe starts by default.
mkdir -p "$root/to!ls" "$root/s!x!" "$root/d!1" "$root/d!2"
cp "$wine/ayac.exe" "$root/to!ls/ayac.exe"
: >"$root/s!x!/a!b.aya"
src=$(winpath "$root/s!x!/a!b.aya")
pass='pass!word!%PATH%!1234'
printf '%s\n' "$pass" >"$work/pass10.txt"
"$tool" exa --compiler-dir "$(winpath "$root/to!ls")" --source "$src" \
  --encrypt --passphrase-file "$work/pass10.txt" --copy --copy-method made \
  --dest1 "$(winpath "$root/d!1")" --output "$work/case10.bat" ||
  fail "dovrin-batch exa (!) failed"
[ "$(head -n 1 "$work/case10.bat")" = $'setlocal DisableDelayedExpansion\r' ] ||
  fail "case10 does not begin by turning delayed expansion off"
for switch in /v:on /v:off; do
  rm -f "$root/s!x!/a!b.exa" "$root/d!1/a!b.exa"
  run_case case10 "$switch"
  check_args case10 "-p$pass"$'\n'"$src"
  grep -Fqx "CWD $(winpath "$root/to!ls")" "$work/case10.log" ||
    fail "case10 ($switch): ayac ran in another folder"
  check_file "$root/s!x!/a!b.exa" "$src"
  check_file "$root/d!1/a!b.exa" "$src"
done
entries=("aya!1.out=$src" "x!y!.out=$src")
"$tool" out --compiler-dir "$tools" --entry "${entries[0]}" \
  --entry "${entries[1]}" --copy --dest1 "$(winpath "$root/d!2")" \
  --output "$work/case11.bat" || fail "dovrin-batch out (!) failed"
run_case case11 /v:on
check_args case11 "-oaya!1.out"$'\n'"$src"$'\n'"-ox!y!.out"$'\n'"$src"
check_file "$root/d!2/aya!1.out" "$src"
check_file "$root/d!2/x!y!.out" "$src"
# A batch file without a "!" gets no such line, and needs none.
[ "$(head -n 1 "$work/case2.bat")" != $'setlocal DisableDelayedExpansion\r' ] ||
  fail "case2 has no \"!\" but turns delayed expansion off"
rm -f "$root/out dir2"/*
run_case case2 /v:on
check_args case2 "$(cat "$work/case2.want")"
for e in "${case2_entries[@]}"; do
  check_file "$root/out dir2/${e%%=*}" "${e#*=}"
done

# --- Linux names that no Windows name can be. Wine lists such a file under
# its Linux name (with a made-up short name beside it), and by that name, as
# a batch line would carry it, cmd.exe cannot open it: TYPE, cmd.exe's own
# reader, given the text that dovrin-batch writes for the source, shows
# nothing of the file. Where Windows reads the name as another one (the "\"
# as a separator, the blank or dot that ends a name dropped), TYPE shows that
# other file. dovrin-batch --wine-paths refuses each form, naming its fault;
# without it, the forms Windows' naming rules forbid in a source are
# refused as well.
# Two forms are refused by Windows' naming rules alone, since this Wine
# opens them: a ":" (on Windows the start of a stream's name) and a blank
# that ends a folder's name before the last one.
names=$root/names
rm -rf "$names"
mkdir -p "$names/a" "$names/d" "$names/d." "$names/e:x" "$names/f "
printf 'other file\r\n' >"$names/a/b.aya"
printf 'other file\r\n' >"$names/b.aya"
printf 'other file\r\n' >"$names/c.aya"
printf 'other file\r\n' >"$names/d/in.aya"
# Each form, what --wine-paths says of it, and whether cmd.exe opens
# another file in its place; the last four are not tried with cmd.exe.
forms=('a\b.aya' 'a*b.aya' 'a?b.aya' 'a<b.aya' 'a>b.aya' 'a|b.aya' 'b.aya '
       'c.aya.' 'd./in.aya' 'ok (1).aya' 'a:b.aya' 'e:x/in.aya' 'f /in.aya'
       'a"b.aya')
said=('holds a backslash (\)' 'holds an asterisk (*)'
      'holds a question mark (?)' 'holds a less-than sign (<)'
      'holds a greater-than sign (>)' 'holds a vertical bar (|)'
      'has a name that ends in a blank' 'has a name that ends in a dot'
      'has a name that ends in a dot' '' 'holds a colon (:)'
      'holds a colon (:)' 'has a name that ends in a blank'
      'holds a double quote (")')
other=(yes '' '' '' '' '' yes yes yes '' '' '' '' '')
# Whether dovrin-batch refuses the form as a Windows source text, with no
# --wine-paths: "<", ">" and "|" no Windows name holds; "*" and "?" in a
# file's name are a pattern for the compiler. TYPE is then given the quoted
# text a batch line would carry.
refused=('' '' '' yes yes yes '' '' '' '' '' '' '' '')
tried=10
printf '@echo off\r\n' >"$work/names.bat"
for i in "${!forms[@]}"; do
  form=${forms[$i]}
  printf 'the file %s\r\n' "$i" >"$names/$form"
  if [ -n "${said[$i]}" ]; then
    "$tool" exa --compiler-dir 'C:\ayac' --wine-paths --source "$names/$form" \
      --output - >"$work/names.out" 2>"$work/names.err" &&
      fail "--wine-paths took $form"
    grep -qF -- "--source: the path ${said[$i]}" "$work/names.err" ||
      fail "--wine-paths on $form said: $(cat "$work/names.err")"
  fi
  [ "$i" -lt "$tried" ] || continue
  # The source's text in the batch line, as dovrin-batch writes it.
  if "$tool" exa --compiler-dir 'C:\ayac' --source "$(winpath "$names/$form")" \
    --output - >"$work/names.out" 2>"$work/names.err"; then
    [ -z "${refused[$i]}" ] || fail "dovrin-batch took $form"
    line=$(sed -n '3s/^ayac //p' "$work/names.out" | tr -d '\r')
  else
    [ -n "${refused[$i]}" ] || fail "dovrin-batch refused $form"
    grep -qF "which no Windows file or folder name holds" "$work/names.err" ||
      fail "dovrin-batch on $form said: $(cat "$work/names.err")"
    line="\"$(winpath "$names/$form")\""
  fi
  printf 'echo ==== %s\r\ntype %s\r\n' "$i" "$line" >>"$work/names.bat"
done
(cd "$work" && in_wine "$loader" cmd /c "$(winpath "$work/names.bat")" \
  </dev/null >"$work/names.cmd.txt" 2>&1) || true
iconv -f CP932 -t UTF-8 "$work/names.cmd.txt" | tr -d '\r' >"$work/names.cmd.utf8"
for ((i = 0; i < tried; i++)); do
  form=${forms[$i]}
  shown=$(awk -v i="$i" '/^==== / { on = ($2 == i) } on' "$work/names.cmd.utf8")
  if [ -z "${said[$i]}" ]; then
    grep -q "^the file $i" <<<"$shown" || fail "TYPE did not open $form:
$shown"
    continue
  fi
  ! grep -q "^the file $i" <<<"$shown" ||
    fail "cmd.exe opened the Linux name $form by its Windows name"
  if [ -n "${other[$i]}" ]; then
    grep -q '^other file' <<<"$shown" ||
      fail "cmd.exe did not take $form for another name:
$shown"
  fi
done
# A double quote no batch line carries; a Windows program given the name
# (the stand-in compiler, making the .exa beside it) cannot make it either.
AYAC_LOG=$(winpath "$work/names.log")
rm -f "$work/names.log"
in_wine "$loader" "$wine/ayac.exe" "$(winpath "$names/a\"b.aya")" \
  >/dev/null 2>&1 || true
grep -qF "FAILED $(winpath "$names/a\"b.exa")" "$work/names.log" ||
  fail "a Windows program made a name with a double quote:
$(cat "$work/names.log" 2>/dev/null)"

echo "PASS: cmd.exe read every text as given"
