#!/usr/bin/env bash
# Start-up of dovrin.exe under Wine against a bare window built with the
# same static Qt (bench/bare_window.cpp), side by side in one run, in the
# Windows build's own prefix (scripts/wine-fixture.sh), in the Japanese
# locale, on one virtual X server: the time from starting the process to
# its first painted frame and its peak working set, as Windows reports
# them (bench/windows/startup_probe.cpp). The two take turns after one
# warm-up each; the medians and their ratios are printed.
#
# Usage: windows_startup_bench.sh [WINDOWS-BUILD-DIR] [RUNS]
#   default build/windows and 9; the build needs the target windows-bench.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$(realpath "${1:-build/windows}")
runs=${2:-9}
dovrin=$build/app/dovrin.exe
bare=$build/bench/windows/bare_window.exe
probe=$build/bench/windows/startup_probe.exe
for f in "$dovrin" "$bare" "$probe"; do
  [ -f "$f" ] || { echo "missing $f: cmake --build $build --target windows-bench"; exit 1; }
done

# The prefix and the virtual X server as the tests have them.
fixture() { bash scripts/wine-fixture.sh "$1" "$build" >/dev/null; }
trap 'fixture wine-stop; fixture xvfb-stop' EXIT
fixture xvfb-start
fixture wine-start
export DOVRIN_WINE_LANG=ja_JP.UTF-8

winpath() { printf 'Z:%s' "$1" | tr / '\\'; }
once() {  # once PROGRAM TITLE: prints "<ms> <kB>"
  (cd "$build" && sh "$root/scripts/wine-run.sh" "$build/wine-prefix" "$build/locale" \
    "$probe" "$(winpath "$1")" "$2") 2>/dev/null | tail -n 1
}

source bench/startup_compare.sh
compare_startups "$runs" "start-up to the first painted frame under Wine" "peak working set under Wine"
# Measured so before the window icon was compiled in and the font check
# made cheaper (cdbb50f).
echo "  before (cdbb50f): ratio 1.07 on a quiet machine; 1.12 with a load of 15 on 8 cores"
