#!/usr/bin/env bash
# The zip for Windows users depends only on what goes into it:
#   reproducible_test.sh PACKAGE-SCRIPT STRIP DOVRIN.EXE DOVRIN-BATCH.EXE
# makes it twice, at two times, from two folders, under two time zones,
# umasks and working folders, and compares the bytes; reads the times the
# zip and its programs carry: SOURCE_DATE_EPOCH, else 2000-01-01 00:00
# UTC; and the linker's own output carries none.
set -euo pipefail
package=$(realpath "$1") strip=$2 window=$(realpath "$3") batch=$(realpath "$4")

fail() {
  echo "FAIL: $*"
  exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset SOURCE_DATE_EPOCH

# The PE header's time stamp: 4 bytes, 8 into the header that the 4 bytes
# at 0x3c point at.
u32() { od -An -tu4 -j "$2" -N4 "$1" | tr -d ' '; }
pe_stamp() { u32 "$1" $(($(u32 "$1" 60) + 8)); }

for exe in "$window" "$batch"; do
  [ "$(pe_stamp "$exe")" = 0 ] || fail "the linker wrote time stamp $(pe_stamp "$exe") into $(basename "$exe")"
done

# A second copy of the programs elsewhere, with other file times.
mkdir -p "$work/copy" "$work/a" "$work/b" "$work/c"
cp "$window" "$batch" "$work/copy/"
touch "$work/copy/"*

name=Dovrin-test-win64
(cd / && umask 022 && TZ=UTC bash "$package" "$work/a/$name.zip" "$strip" "$window" "$batch") >/dev/null
sleep 1.1  # a time written anywhere now differs
(cd "$work/copy" && umask 077 && TZ=Asia/Tokyo bash "$package" "$work/b/$name.zip" "$strip" \
  "$work/copy/$(basename "$window")" "$work/copy/$(basename "$batch")") >/dev/null
cmp "$work/a/$name.zip" "$work/b/$name.zip" ||
  fail "two zips of the same programs differ: $(cmp -l "$work/a/$name.zip" "$work/b/$name.zip" | wc -l) bytes"

# The times inside: the entries' (unzip -T: yyyymmdd.hhmmss, local time)
# and the stripped programs' PE time stamps.
expect_times() {  # expect_times ZIP EPOCH ENTRY-TIME
  local times
  times=$(TZ=UTC unzip -Z -T "$1" | awk 'NF >= 8 && $7 ~ /^[0-9]+\.[0-9]+$/ { print $7 }' | sort -u)
  [ "$times" = "$3" ] || fail "$(basename "$1"): entry times $times, expected $3"
  local exe
  for exe in "$(basename "$window")" "$(basename "$batch")"; do
    unzip -p "$1" "$name/$exe" >"$work/$exe"
    [ "$(pe_stamp "$work/$exe")" = "$2" ] ||
      fail "$exe in the zip has time stamp $(pe_stamp "$work/$exe"), expected $2"
  done
}
expect_times "$work/a/$name.zip" 946684800 20000101.000000
# 2023-11-14 22:13:20 UTC
SOURCE_DATE_EPOCH=1700000000 bash "$package" "$work/c/$name.zip" "$strip" "$window" "$batch" >/dev/null
expect_times "$work/c/$name.zip" 1700000000 20231114.221320
echo "PASS: the same programs give the same zip at two times from two folders; its times are SOURCE_DATE_EPOCH's"
