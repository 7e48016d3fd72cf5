#!/usr/bin/env bash
# Makes the zip for Windows users: package-windows.sh OUT.zip STRIP DOVRIN.EXE DOVRIN-BATCH.EXE
# Unzip and run: the two programs, a Japanese README.txt and the licence
# texts, in one folder named like the zip; no installer, no registry. The
# texts get CR LF line ends, and those in Japanese a byte-order mark, so
# that Notepad on any Windows shows them right.
# The same programs and texts give the same zip, byte for byte, whenever,
# wherever and by whomever it is made: every time in it, the programs' PE
# time stamps as the entries' times, is SOURCE_DATE_EPOCH, else
# 2000-01-01 00:00 UTC; the entries come in a fixed order with fixed
# modes, and carry no owner, no time zone and no other time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
zip=$(realpath -m "${1:?usage: package-windows.sh OUT.zip STRIP DOVRIN.EXE DOVRIN-BATCH.EXE}")
strip=$2
shift 2
name=$(basename "$zip" .zip)
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-946684800}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stage="$work/$name"
mkdir -p "$stage/licenses"

# strip writes SOURCE_DATE_EPOCH as the PE header's time stamp.
for program in "$@"; do
  cp "$program" "$stage/"
  "$strip" "$stage/$(basename "$program")"
done
# A text with Japanese in it gets a byte-order mark, which Notepad before
# Windows 10 needs to read it as UTF-8.
windows_text() {  # windows_text IN OUT
  { if LC_ALL=C grep -qP '[^\x00-\x7f]' "$1"; then printf '\357\273\277'; fi
    sed 's/\r$//; s/$/\r/' "$1"; } >"$2"
}
windows_text "$root/packaging/windows/README.txt" "$stage/README.txt"
windows_text "$root/LICENSE" "$stage/LICENSE.txt"
for text in "$root"/packaging/windows/licenses/*; do
  windows_text "$text" "$stage/licenses/$(basename "$text")"
done

rm -f "$zip"
mkdir -p "$(dirname "$zip")"
# Info-ZIP's zip: -X leaves out the owner and every time but the entry's
# own, which it writes in local time, so in UTC here; -D no folder entries.
chmod 755 "$stage" "$stage/licenses"
find "$stage" -type f -exec chmod 644 {} +
chmod 755 "$stage"/*.exe
(cd "$work" && find "$name" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} + &&
  find "$name" -type f | LC_ALL=C sort | TZ=UTC zip -X -D -q "$zip" -@)
echo "windows-package: $zip ($(du -h "$zip" | cut -f1))"
