# shellcheck shell=bash
# Sourced by the start-up benchmarks (startup_bench.sh and
# startup_instructions.sh for the Linux build,
# windows_startup_bench.sh for the Windows build under Wine).
#
# compare_startups RUNS TIME-TEXT MEMORY-TEXT
#   calls `once PROGRAM TITLE` (defined by the caller; it prints
#   "<ms> <kB>") for "$dovrin" and "$bare" in turn, after one warm-up each,
#   RUNS times, and prints the medians and their ratios, TIME-TEXT and
#   MEMORY-TEXT naming what was measured. The goals are the ratios measured
#   before the command-line tool's speed work, which shares the text
#   conversion with the window.
# wait_shown PROGRAM TITLE PID SECONDS POLL
#   waits until a window named TITLE is shown, polling every POLL seconds;
#   fails, ending PID, when SECONDS pass or PID (PROGRAM) ends first.
wait_shown() {
  local program=$1 title=$2 pid=$3 deadline=$((SECONDS + $4)) poll=$5
  until xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1; do
    if [ "$SECONDS" -ge "$deadline" ] || ! kill -0 "$pid" 2>/dev/null; then
      kill "$pid" 2>/dev/null || true
      echo "no window named $title from $program" >&2
      return 1
    fi
    sleep "$poll"
  done
}

compare_startups() {
  local runs=$1 time_text=$2 memory_text=$3 ms kb
  local dovrin_name=${dovrin##*/}
  once "$dovrin" Dovrin >/dev/null
  once "$bare" bare >/dev/null
  local a_ms=() a_kb=() b_ms=() b_kb=()
  for _ in $(seq "$runs"); do
    read -r ms kb < <(once "$dovrin" Dovrin)
    a_ms+=("$ms") a_kb+=("$kb")
    read -r ms kb < <(once "$bare" bare)
    b_ms+=("$ms") b_kb+=("$kb")
  done

  median() { printf '%s\n' "$@" | sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
  ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
  local am bm ak bk
  am=$(median "${a_ms[@]}") bm=$(median "${b_ms[@]}")
  ak=$(median "${a_kb[@]}") bk=$(median "${b_kb[@]}")
  echo "$time_text, median of $runs (ms): $dovrin_name $am, bare window $bm, ratio $(ratio "$am" "$bm") (goal <= 1.10)"
  printf '  %-*s %s\n' $((${#dovrin_name} + 1)) "$dovrin_name:" "${a_ms[*]}"
  printf '  %-*s %s\n' $((${#dovrin_name} + 1)) "bare:" "${b_ms[*]}"
  echo "$memory_text, median (kB): $dovrin_name $ak, bare window $bk, ratio $(ratio "$ak" "$bk") (goal <= 1.20)"
}
