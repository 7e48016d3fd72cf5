#!/usr/bin/env bash
# The set-up's wait for a busy package manager (scripts/install-deps.sh),
# in a root of its own: each lock of apt and dpkg held as they hold it (an
# fcntl write lock) by another process; the wait says so once, names the
# holder and goes on when the lock is let go. The real system is not touched.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../scripts/install-deps.sh
source "$here/../../scripts/install-deps.sh"
set +e  # the script sets -e for itself
root=$(mktemp -d)
trap 'kill "${holder:-}" "${waiter:-}" 2>/dev/null; rm -rf "$root"' EXIT
mkdir -p "$root/var/lib/dpkg" "$root/var/lib/apt/lists"
touch "$root/var/lib/dpkg/lock-frontend" "$root/var/lib/apt/lists/lock" \
  "$root/var/lib/dpkg/lock"
status=0
fail() { echo "FAIL: $*"; status=1; }

# Holds FILE as apt does until killed; prints "locked" once it holds it.
hold() {
  exec perl -e '
    use Fcntl qw(F_SETLKW F_WRLCK SEEK_SET);
    open(my $f, "+<", $ARGV[0]) or die "open: $!";
    my $lock = pack("s s x4 q q i x4", F_WRLCK, SEEK_SET, 0, 0, 0);
    fcntl($f, F_SETLKW, $lock) or die "lock: $!";
    $| = 1; print "locked\n"; sleep 600;' "$1"
}

# Nothing held: no word, no wait.
out=$(timeout 5 bash -c "source '$here/../../scripts/install-deps.sh'; wait_for_package_lock '$root' 0.1")
[ $? -eq 0 ] || fail "a free package manager was waited for"
[ -z "$out" ] || fail "a free package manager was spoken of: $out"

for lock in var/lib/dpkg/lock-frontend var/lib/apt/lists/lock var/lib/dpkg/lock; do
  log=$root/log
  exec {fd}< <(hold "$root/$lock")
  holder=$!
  read -r -t 10 word <&"$fd" || true
  [ "${word:-}" = locked ] || { fail "$lock: could not be held for the test"; continue; }
  [ "$(lock_holder "$root/$lock")" = "$holder" ] || fail "$lock: the holder is not found"
  wait_for_package_lock "$root" 0.1 >"$log" &
  waiter=$!
  sleep 1.5
  kill -0 "$waiter" 2>/dev/null || fail "$lock: the wait did not wait while it was held"
  kill "$holder"
  wait "$holder" 2>/dev/null
  exec {fd}<&-
  if ! timeout 5 tail --pid="$waiter" -f /dev/null; then
    fail "$lock: the wait went on after the lock was let go"
    kill "$waiter" 2>/dev/null
  fi
  wait "$waiter" 2>/dev/null || fail "$lock: the wait failed"
  told=$(grep -c 'another program uses the package manager' "$log")
  [ "$told" -eq 1 ] || fail "$lock: told $told times, not once: $(cat "$log")"
  grep -q "process $holder holds $root/$lock" "$log" ||
    fail "$lock: the message does not name the holder and the lock: $(cat "$log")"
  grep -q 'the package manager is free; going on' "$log" ||
    fail "$lock: the wait did not say it goes on: $(cat "$log")"
  holder="" waiter=""
done
[ "$status" -eq 0 ] && echo "PASS"
exit "$status"
