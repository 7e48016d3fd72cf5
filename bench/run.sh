#!/usr/bin/env bash
# Runs every benchmark against the release build in $1 (default build/bench).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/bench}"
export DOVRIN_BENCH_DIR="$PWD/$build/bench-tmp"
mkdir -p "$DOVRIN_BENCH_DIR"

echo "== core: rendering and writing a 10 MB script, UniqueDirectories"
"$build/bench/core_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_out="$DOVRIN_BENCH_DIR/core.json" --benchmark_out_format=json
# The median of the interleaved pairs' ratios, from the JSON copy of the
# results.
awk '
  /"name":/ { median = $0 ~ /AgainstRawWrite.*_median"/ }
  median && /"ratio":/ { gsub(/[",]/, "", $2); ratio = $2 }
  END {
    if (ratio != "")
      printf "render and write 10 MB / one durable raw write: %.2f (goal <= 1.15)\n", ratio
  }' "$DOVRIN_BENCH_DIR/core.json"

if [ -x "$build/bench/ui_bench" ]; then
  echo "== window: appending sources, a dropped folder, 作成 on 10,000 sources, opening its batch file"
  QT_QPA_PLATFORM=offscreen "$build/bench/ui_bench" \
    --benchmark_out="$DOVRIN_BENCH_DIR/ui.json" --benchmark_out_format=json
  # Opening the batch of 10,000 sources against making it, both in the
  # window, in turns: the reading up to the filled page, then with the page
  # shown as filled (its list laid out, what changed painted), which making
  # has no counterpart of; by the wall clock (making's includes its durable
  # write, which varies with the disk) and by processor time.
  awk '
    /"name":/ { on = $0 ~ /OpenAgainstMake/ }
    on && /"(read|shown)_(wall|cpu)":/ { k = $1; v = $2; gsub(/[",:]/, "", k); gsub(/,/, "", v); r[k] = v }
    END {
      if (r["read_cpu"] != "")
        printf "open 10,000 sources / make them, in the window: reading %.2f wall clock, %.2f processor (goal <= 1.00); with the page shown %.2f, %.2f\n",
          r["read_wall"], r["read_cpu"], r["shown_wall"], r["shown_cpu"]
    }' "$DOVRIN_BENCH_DIR/ui.json"
fi
if [ -f bench/cli_bench.sh ]; then
  echo "== dovrin-batch against iconv over 200,000 sources"
  bash bench/cli_bench.sh "$build"
fi
if [ -f bench/startup_bench.sh ]; then
  echo "== start-up time and memory against a bare Qt window"
  bash bench/startup_bench.sh "$build"
fi
# The same start-ups in instructions, steady on a loaded machine.
if [ -f bench/startup_instructions.sh ] && command -v valgrind >/dev/null; then
  echo "== start-up instructions against a bare Qt window (callgrind)"
  bash bench/startup_instructions.sh "$build"
fi
# The Windows build under Wine, once the static Qt for Windows is there
# (make windows builds it once, about 40 minutes); the folder keeps the
# warnings setting it was configured with.
if command -v x86_64-w64-mingw32-g++-posix >/dev/null && [ -x /usr/lib/wine/wine64 ]; then
  qt=$(bash scripts/build-qt-windows.sh --prefix)
  if [ -f "$qt/lib/cmake/Qt6/qt.toolchain.cmake" ]; then
    echo "== dovrin.exe under Wine: start-up time and memory against a bare window"
    windows=${WINDOWS_DIR:-build/windows}
    werror=$(awk '{print $2}' "$windows/dovrin-qt-windows.txt" 2>/dev/null || true)
    DOVRIN_NO_WINDOWS_WINDOW='' DOVRIN_WERROR=${werror:-OFF} \
      bash scripts/configure-windows.sh "$windows" >/dev/null
    cmake --build "$windows" -j "$(nproc)" --target windows-bench >/dev/null
    bash bench/windows_startup_bench.sh "$windows"
  else
    echo "== dovrin.exe under Wine: skipped, no static Qt for Windows yet (make windows builds it)"
  fi
fi
rm -rf "$DOVRIN_BENCH_DIR"
