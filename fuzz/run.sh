#!/usr/bin/env bash
# Runs libFuzzer targets for a fixed time each.
#   fuzz/run.sh BUILD_DIR SECONDS [TARGET...]   (default: every target)
# Each target starts from its committed seeds (fuzz/corpus/TARGET), copied
# into a scratch corpus under BUILD_DIR/corpus that keeps what earlier runs
# found; the committed seeds never grow. A crash's input is saved as
# BUILD_DIR/crashes/TARGET-crash-...; the run then fails.
set -euo pipefail

if [ $# -lt 2 ]; then
  echo "usage: fuzz/run.sh BUILD_DIR SECONDS [TARGET...]" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
seconds=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(fuzz_cp932 fuzz_batch_text fuzz_lists fuzz_args fuzz_batch_reader)
fi

mkdir -p "$build/corpus" "$build/crashes" "$build/logs"
failed=()
for t in "${targets[@]}"; do
  bin="$build/fuzz/$t"
  if [ ! -x "$bin" ]; then
    echo "fuzz/run.sh: $bin is not built" >&2
    exit 2
  fi
  corpus="$build/corpus/$t"
  mkdir -p "$corpus"
  cp -p "$here/corpus/$t/"* "$corpus/"
  log="$build/logs/$t.log"
  echo "== $t: ${seconds} s (log: $log)"
  # A single input slower than 10 s counts as a hang.
  if nice -n 10 "$bin" -max_total_time="$seconds" -timeout=10 \
      -print_final_stats=1 -artifact_prefix="$build/crashes/$t-" \
      "$corpus" >"$log" 2>&1; then
    grep -E '^#[0-9]+[[:space:]]+DONE|stat::number_of_executed_units|stat::average_exec_per_sec' "$log" || true
    echo "   corpus: $(ls "$corpus" | wc -l) inputs"
  else
    tail -n 40 "$log"
    echo "== $t FAILED; the input is in $build/crashes/" >&2
    failed+=("$t")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz/run.sh: failed: ${failed[*]}" >&2
  exit 1
fi
