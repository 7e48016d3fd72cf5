#!/usr/bin/env bash
# Start-up of the program against a bare Qt window with one tab widget
# (bench/bare_window.cpp), on one virtual X server in one run: the time from
# starting the process until its window is shown, and the resident memory
# (VmRSS) once it is shown. The two programs take turns, after one warm-up
# each; the medians and their ratios are printed.
#
# Usage:
#   startup_bench.sh [BUILD-DIR] [RUNS]   BUILD-DIR from the top of the tree,
#                                         default build/bench; RUNS default 9
#   startup_bench.sh --once PROGRAM TITLE [DISPLAY]
#                                         one start on the running X server:
#                                         prints "<ms> <kB>" and ends it; for
#                                         timing the whole start from outside
#                                         (e.g. /usr/bin/time -v), SETTLE=0
#                                         ends it as soon as the window shows
set -euo pipefail

# Starts PROGRAM, waits (at most 20 s) until a window named TITLE is shown,
# prints the milliseconds that took and the process's VmRSS in kB, and ends
# the process.
source "$(dirname "$0")/startup_compare.sh"
once() {
  local program=$1 title=$2 start pid now rss
  start=$(date +%s%N)
  "$program" >/dev/null 2>&1 &
  pid=$!
  wait_shown "$program" "$title" "$pid" 20 0.005 || return 1
  now=$(date +%s%N)
  # Memory once the window stands, after its first paint.
  sleep "${SETTLE:-0.3}"
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "$(((now - start) / 1000000)) $rss"
}

if [ "${1:-}" = "--once" ]; then
  [ -n "${4:-}" ] && export DISPLAY=$4
  once "$2" "$3"
  exit
fi

cd "$(dirname "$0")/.."
build=${1:-build/bench}
runs=${2:-9}
dovrin=$build/app/dovrin
bare=$build/bench/bare_window
for f in "$dovrin" "$bare"; do
  [ -x "$f" ] || { echo "missing $f: build with -DDOVRIN_BUILD_BENCH=ON"; exit 1; }
done
for tool in Xvfb xdotool xprop; do
  command -v "$tool" >/dev/null || { echo "missing: $tool (scripts/install-deps.sh)"; exit 1; }
done

source tests/e2e/xvfb.sh
start_xvfb || exit 1
trap 'kill $XVFB_PID 2>/dev/null || true; wait $XVFB_PID 2>/dev/null || true' EXIT
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

compare_startups "$runs" "start-up to the shown window" "resident memory once shown"
# Measured so before the window icon was compiled in and the font check
# made cheaper (cdbb50f); the times move with the machine's load, the
# instructions (startup_instructions.sh) hardly.
echo "  before (cdbb50f): ratio 1.18 on a quiet machine; 1.17 to 1.22 with a load of 15 on 8 cores"
