#!/usr/bin/env bash
# dovrin-batch over a long UTF-8 source list, against iconv converting the
# same list to CP932, and the growth from 20,000 to 200,000 sources.
#
#   bash bench/cli_bench.sh BUILD_DIR     (a Release build with cli/dovrin-batch)
#
# Goals: each copy method within 1.5x of iconv on 200,000 sources in 2,000
# folders; from 20,000 to 200,000 sources at most 11x the time; --from on
# the batch of 200,000 sources, which reads the batch and then makes it
# again, reads it at no more cost than making it: (A - B) / B <= 1.0 with
# A the --from run and B making the batch from its list. The lists
# and the batch file are kept in memory (/dev/shm where there is one), so
# that no disk is timed; iconv's output is discarded. The script prints the
# figures and the ratios next to their goals; it does not judge them. Runs
# are interleaved (A B A B ...) after one warm-up each, and the median of
# the pairwise ratios is quoted, so a drift in the machine's speed cancels
# out. DOVRIN_BENCH_RUNS sets the number of counted runs (default 7).
set -euo pipefail

build="${1:?usage: cli_bench.sh BUILD_DIR}"
bin="$(cd "$build" && pwd)/cli/dovrin-batch"
if [ ! -x "$bin" ]; then
  echo "cli_bench.sh: $bin not found; build the dovrin-batch target" >&2
  exit 2
fi
runs="${DOVRIN_BENCH_RUNS:-7}"

memory=/dev/shm
[ -d "$memory" ] && [ -w "$memory" ] || memory="${DOVRIN_BENCH_DIR:-${TMPDIR:-/tmp}}"
tmp="$(mktemp -d "$memory/cli-bench.XXXXXX")"
trap 'rm -rf "$tmp"' EXIT

# N sources spread over FOLDERS folders, interleaved so that neither the list
# order nor the folder runs come sorted. Japanese names make every line go
# through the double-byte conversion.
make_list() {
  awk -v n="$1" -v f="$2" 'BEGIN {
    for (i = 0; i < n; i++)
      printf "C:\\作業\\フォルダ%04d\\ソース%06d.aya\n", (i * 37) % f, i
  }' >"$3"
}
make_list 200000 2000 "$tmp/list200k"
make_list 20000 200 "$tmp/list20k"

# Wall time of one run in microseconds, into $elapsed; the command's output
# is discarded. Bash's own clock where it has one, so that no other process
# is started inside the timed span.
time_once() {
  local t0 t1
  if [ -n "${EPOCHREALTIME:-}" ]; then
    t0=${EPOCHREALTIME/[.,]/}
    "$@" >/dev/null
    t1=${EPOCHREALTIME/[.,]/}
  else
    t0=$(($(date +%s%N) / 1000))
    "$@" >/dev/null
    t1=$(($(date +%s%N) / 1000))
  fi
  elapsed=$((10#$t1 - 10#$t0))
}

median() { sort -g | awk '{ v[NR] = $1 } END {
  if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

batch() {  # LIST METHOD
  "$bin" exa --compiler-dir 'C:\ayac' --copy --dest1 'D:\dist' \
    --copy-method "$2" --sources-from "$1" --output "$tmp/out.bat"
}
to_cp932() { iconv -f UTF-8 -t CP932 "$1"; }
# The same job from its own batch file (made once by batch() for METHOD).
from_batch() {  # BATCH
  "$bin" exa --from "$1" --output "$tmp/again.bat"
}

# Interleaved runs of two commands (given as function names with their
# arguments in A_ARGS / B_ARGS); prints "median_a_ms median_b_ms ratio".
compare() {
  local a="$1" b="$2" i ta tb
  : >"$tmp/a" && : >"$tmp/b" && : >"$tmp/r"
  $a "${A_ARGS[@]}" >/dev/null && $b "${B_ARGS[@]}" >/dev/null  # warm-up
  for ((i = 0; i < runs; i++)); do
    time_once $a "${A_ARGS[@]}"
    ta=$elapsed
    time_once $b "${B_ARGS[@]}"
    tb=$elapsed
    echo "$ta" >>"$tmp/a"
    echo "$tb" >>"$tmp/b"
    awk -v x="$ta" -v y="$tb" 'BEGIN { print x / y }' >>"$tmp/r"
  done
  printf '%.1f %.1f %.2f\n' "$(median <"$tmp/a" | awk '{ print $1 / 1e3 }')" \
    "$(median <"$tmp/b" | awk '{ print $1 / 1e3 }')" "$(median <"$tmp/r")"
}

echo "dovrin-batch exa --sources-from, $runs runs each, medians (wall time);" \
  "files in $memory"
printf '%-40s %10s %10s %8s %s\n' "case" "A ms" "B ms" "A/B" "goal"
for method in made all; do
  A_ARGS=("$tmp/list200k" "$method")
  B_ARGS=("$tmp/list200k")
  read -r ta tb r < <(compare batch to_cp932)
  printf '%-40s %10s %10s %8s %s\n' \
    "A=$method 200k, B=iconv 200k" "$ta" "$tb" "$r" "<= 1.5"
done
for method in made all; do
  A_ARGS=("$tmp/list200k" "$method")
  B_ARGS=("$tmp/list20k" "$method")
  read -r ta tb r < <(compare batch batch)
  printf '%-40s %10s %10s %8s %s\n' \
    "A=$method 200k, B=$method 20k" "$ta" "$tb" "$r" "<= 11"
done
for method in made all; do
  batch "$tmp/list200k" "$method"
  cp "$tmp/out.bat" "$tmp/from-$method.bat"
  A_ARGS=("$tmp/from-$method.bat")
  B_ARGS=("$tmp/list200k" "$method")
  read -r ta tb r < <(compare from_batch batch)
  reading=$(awk -v a="$ta" -v b="$tb" 'BEGIN { printf "%.2f", (a - b) / b }')
  printf '%-40s %10s %10s %8s %s\n' \
    "A=--from $method 200k, B=$method 200k" "$ta" "$tb" "$r" \
    "(A-B)/B = $reading <= 1.0"
done

# Junk given to --from is refused at its first line, reading no further:
# 40 MB of random bytes, and `yes`, which never ends. Wall time and peak
# resident memory of one run each (GNU time), the median of $runs.
junk_run() {  # NAME COMMAND...
  local name="$1" i
  shift
  : >"$tmp/jt" && : >"$tmp/jm"
  for ((i = 0; i < runs; i++)); do
    /usr/bin/time -f '%e %M' -o "$tmp/one" bash -c "$*" >/dev/null 2>&1 || true
    read -r t m <"$tmp/one"
    echo "$t" >>"$tmp/jt"
    echo "$m" >>"$tmp/jm"
  done
  printf '%-40s %10.1f %10.1f\n' "$name" \
    "$(median <"$tmp/jt" | awk '{ print $1 * 1e3 }')" \
    "$(median <"$tmp/jm" | awk '{ print $1 / 1024 }')"
}
if [ -x /usr/bin/time ]; then
  head -c 40000000 /dev/urandom >"$tmp/random40m"
  echo "dovrin-batch exa --from on junk, $runs runs each, medians"
  printf '%-40s %10s %10s\n' "case" "ms" "peak MiB"
  junk_run "40 MB of random bytes" "'$bin' exa --from '$tmp/random40m' --output -"
  junk_run "yes | --from -" "yes | '$bin' exa --from - --output -"
fi
