#!/usr/bin/env bash
# Start-up of dovrin.exe under Wine against a bare window built with the
# same static Qt (bench/bare_window.cpp), side by side in one run, in the
# Windows build's own prefix (scripts/wine-prefix.sh), in the Japanese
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

source scripts/wine-prefix.sh
wine_prefix "$build"
wine_locale "$build"
source tests/e2e/xvfb.sh
start_xvfb || exit 1
stop() {
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  kill "$XVFB_PID" 2>/dev/null || true
}
trap stop EXIT
export DOVRIN_WINE_DISPLAY=$DISPLAY
unset DISPLAY
wine_boot
export DOVRIN_WINE_LANG=ja_JP.UTF-8

winpath() { printf 'Z:%s' "$1" | tr / '\\'; }
once() {  # once PROGRAM TITLE: prints "<ms> <kB>"
  (cd "$build" && sh "$root/scripts/wine-run.sh" "$WINEPREFIX" "$build/locale" \
    "$probe" "$(winpath "$1")" "$2") 2>/dev/null | tail -n 1
}

once "$dovrin" Dovrin >/dev/null
once "$bare" bare >/dev/null
a_ms=() a_kb=() b_ms=() b_kb=()
for _ in $(seq "$runs"); do
  read -r ms kb < <(once "$dovrin" Dovrin)
  a_ms+=("$ms") a_kb+=("$kb")
  read -r ms kb < <(once "$bare" bare)
  b_ms+=("$ms") b_kb+=("$kb")
done

median() { printf '%s\n' "$@" | sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
am=$(median "${a_ms[@]}") bm=$(median "${b_ms[@]}")
ak=$(median "${a_kb[@]}") bk=$(median "${b_kb[@]}")
echo "start-up to the first painted frame under Wine, median of $runs (ms): dovrin.exe $am, bare window $bm, ratio $(ratio "$am" "$bm") (goal <= 1.10)"
echo "  dovrin.exe: ${a_ms[*]}"
echo "  bare:       ${b_ms[*]}"
echo "peak working set under Wine, median (kB): dovrin.exe $ak, bare window $bk, ratio $(ratio "$ak" "$bk") (goal <= 1.20)"
