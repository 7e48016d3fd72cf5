#!/usr/bin/env bash
# Runs a test program of the Windows build under Wine for CTest:
# wine-ctest-run.sh PREFIX LOCALES PROGRAM ARGS, as wine-run.sh.
# Wine, starting many programs at once, now and then fails one before it
# runs at all: it ends at once with a failing status, having printed
# nothing. Only such a run is tried again, twice at most; a run that printed
# anything, or passed, is reported as it came. Its output is passed on when
# it ends, or when CTest stops it (a time-out).
here=$(cd "$(dirname "$0")" && pwd)
dir=$(mktemp -d)
pass_on() {
  cat "$dir/out"
  printf '%s' "$notes" >&2
  cat "$dir/err" >&2
}
trap 'rm -rf "$dir"' EXIT
trap 'kill "$child" 2>/dev/null; pass_on; exit 143' TERM INT
notes=""
for attempt in 1 2 3; do
  "$here/wine-run.sh" "$@" <&0 >"$dir/out" 2>"$dir/err" &
  child=$!
  wait "$child"
  status=$?
  if [ "$status" -eq 0 ] || [ -s "$dir/out" ] || [ -s "$dir/err" ]; then
    break
  fi
  notes+="wine-ctest-run.sh: start $attempt ended with status $status and printed nothing"$'\n'
done
pass_on
exit "$status"
