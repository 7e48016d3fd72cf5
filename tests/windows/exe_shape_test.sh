#!/usr/bin/env bash
# The Windows programs as they are handed out: exe_shape_test.sh OBJDUMP DOVRIN.EXE DOVRIN-BATCH.EXE
# Each imports only DLLs that every Windows has (no C++ runtime, no Qt, no
# DLL to put beside it); dovrin.exe is a window program (no console window
# opens) with an icon and a version resource; dovrin-batch.exe is a
# console program.
set -euo pipefail
objdump=$1
window=$2
batch=$3

# The system DLLs these programs may use.
system='^(advapi32|authz|bcrypt|comctl32|comdlg32|crypt32|d3d9|d3d11|d3d12|dwmapi|dwrite|dxgi|gdi32|imm32|kernel32|mpr|msvcrt|netapi32|ntdll|ole32|oleaut32|setupapi|shcore|shell32|shlwapi|user32|userenv|uxtheme|version|winmm|winspool\.drv|ws2_32|wtsapi32|api-ms-win-[a-z0-9-]+)(\.dll)?$'
status=0
for exe in "$window" "$batch"; do
  dlls=$("$objdump" -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
  [ -n "$dlls" ] || { echo "FAIL: $exe imports nothing?"; status=1; }
  while read -r dll; do
    [ -z "$dll" ] && continue
    if ! grep -Eq "$system" <<<"$dll"; then
      echo "FAIL: $(basename "$exe") imports $dll, which Windows does not have"
      status=1
    fi
  done <<<"$dlls"
  echo "$(basename "$exe") imports: $(echo $dlls)"
done

subsystem() { "$objdump" -p "$1" | sed -n 's/^Subsystem[[:space:]]*//p'; }
grep -q 'Windows GUI' <<<"$(subsystem "$window")" ||
  { echo "FAIL: dovrin.exe is not a window program: $(subsystem "$window")"; status=1; }
grep -q 'Windows CUI' <<<"$(subsystem "$batch")" ||
  { echo "FAIL: dovrin-batch.exe is not a console program: $(subsystem "$batch")"; status=1; }

# The resources: an icon group and a version block whose texts name the
# program (UTF-16 in the file).
resources=$("$objdump" -s -j .rsrc "$window" 2>/dev/null | wc -l)
[ "$resources" -gt 10 ] || { echo "FAIL: dovrin.exe has no resources"; status=1; }
LC_ALL=C grep -qaP 'O\x00r\x00i\x00g\x00i\x00n\x00a\x00l\x00F\x00i\x00l\x00e\x00n\x00a\x00m\x00e\x00\x00\x00d\x00o\x00v\x00r\x00i\x00n\x00\.\x00e\x00x\x00e\x00' "$window" ||
  { echo "FAIL: dovrin.exe has no version resource naming it"; status=1; }
[ "$status" -eq 0 ] && echo "PASS: both programs stand alone, dovrin.exe is a window program"
exit "$status"
