# Sourced by the end-to-end tests, the Windows tests' fixture and the benchmarks.
#
# start_xvfb: starts a virtual X server on a display number it picks itself
# (-displayfd), so runs in parallel never race for one; exports DISPLAY,
# sets XVFB_PID and returns once the server answers. Returns 1 otherwise.
start_xvfb() {
  local fifo
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  # -noreset: when its last client leaves, a server resets and writes its
  # display number again, to a pipe nobody reads by then, which ends it.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
  XVFB_PID=$!
  local number=""
  read -r -t 20 number <"$fifo" || true
  rm -f "$fifo"
  if [ -z "$number" ]; then
    echo "Xvfb did not start" >&2
    return 1
  fi
  export DISPLAY=":$number"
  local _
  # A display number freed a moment ago can still refuse a client or two
  # after the new server first answers; wait until it answers steadily.
  local answered=0
  for _ in $(seq 100); do
    if xprop -root >/dev/null 2>&1; then
      answered=$((answered + 1))
      [ "$answered" -ge 3 ] && return 0
    else
      answered=0
    fi
    sleep 0.1
  done
  echo "Xvfb did not answer on $DISPLAY" >&2
  return 1
}
