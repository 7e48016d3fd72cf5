#!/usr/bin/env bash
# The instructions the program and the bare Qt window (bench/bare_window.cpp)
# run from their start until their window is shown and painted, counted by
# callgrind on one virtual X server: unlike times, the counts hardly move on
# a loaded machine. Each program ends by SIGTERM once its window has stood
# for SETTLE seconds (default 3; under callgrind the first paint is slow).
# The counts are the main process's; a forked helper's are left out.
#
# Usage: startup_instructions.sh [BUILD-DIR]   default build/bench
#        KEEP=DIR keeps the callgrind files there, for callgrind_annotate.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/bench}
dovrin=$build/app/dovrin
bare=$build/bench/bare_window
for f in "$dovrin" "$bare"; do
  [ -x "$f" ] || { echo "missing $f: build with -DDOVRIN_BUILD_BENCH=ON"; exit 1; }
done
for tool in valgrind Xvfb xdotool xprop; do
  command -v "$tool" >/dev/null || { echo "missing: $tool"; exit 1; }
done

out=${KEEP:-$(mktemp -d)}
mkdir -p "$out"
source tests/e2e/xvfb.sh
source bench/startup_compare.sh
start_xvfb || exit 1
trap 'kill $XVFB_PID 2>/dev/null || true; wait $XVFB_PID 2>/dev/null || true; [ -n "${KEEP:-}" ] || rm -rf "$out"' EXIT
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

# Prints the instructions PROGRAM runs until its window TITLE has stood.
count() {
  local program=$1 title=$2 name pid
  name=$(basename "$program")
  valgrind --tool=callgrind --callgrind-out-file="$out/$name.%p" \
    --log-file="$out/$name.log" "$program" >/dev/null 2>&1 &
  pid=$!
  wait_shown "$program" "$title" "$pid" 120 0.05 || return 1
  sleep "${SETTLE:-3}"
  kill -TERM "$pid"
  wait "$pid" 2>/dev/null || true
  # valgrind runs the program in its own process: the same pid.
  awk -v p="==$pid==" '$1 == p && $2 == "Collected" {gsub(",", "", $4); print $4}' \
    "$out/$name.log"
}

a=$(count "$dovrin" Dovrin)
b=$(count "$bare" bare)
awk -v a="$a" -v b="$b" 'BEGIN {
  printf "instructions until the window is shown: dovrin %.1fM, bare window %.1fM, ratio %.2f\n",
    a / 1e6, b / 1e6, a / b }'
# Measured so before the window icon was compiled in and the font check
# made cheaper (cdbb50f).
echo "  before (cdbb50f): dovrin 88.9M, bare window 58.3M, ratio 1.52"
