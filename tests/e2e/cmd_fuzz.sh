#!/usr/bin/env bash
# The randomized differential test of the batch files through Wine's
# cmd.exe (cmd_fuzz.cc): in the Wine that the fixture wine_cmd has made
# ready, with the Japanese locale and the stand-in compiler (wine_cmd.sh),
# runs cmd_fuzz with the remaining arguments (--seed N, --cases N or
# --seconds N, --case I).
#
# Usage: cmd_fuzz.sh PATH-TO-DOVRIN-BATCH PATH-TO-CMD-FUZZ WORK-DIR [ARGS]
# Exits 77 (skipped) when Wine or mingw-w64 is not installed.
set -euo pipefail

usage="usage: cmd_fuzz.sh PATH-TO-DOVRIN-BATCH PATH-TO-CMD-FUZZ WORK-DIR [ARGS]"
tool=${1:?$usage}
fuzz=${2:?$usage}
work=${3:?$usage}
shift 3
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=wine_cmd.sh
. "$here/wine_cmd.sh"

in_wine "$fuzz" --tool "$tool" --wine "$loader" --standin "$wine/ayac.exe" \
  --work "$work/run" "$@"
