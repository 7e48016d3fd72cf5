#!/usr/bin/env bash
# Installs, on Debian 12, every package that building, running and testing
# Dovrin needs and that is not installed yet. A second run installs nothing.
set -euo pipefail

packages=(
  g++ make cmake pkg-config
  # make format-check, which CI runs
  clang-format
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-ipafont-gothic fontconfig
  qt6-translations-l10n  # Qt's own dialogs and menus in Japanese
  xvfb xauth xdotool x11-utils twm xfonts-base
  # the end-to-end tests paste Japanese text through the clipboard
  xclip
  # make package: the Debian package, its dependencies read by dpkg-shlibdeps
  dpkg-dev file
  # the install test validates the desktop entry
  desktop-file-utils
  # man renders dovrin-batch.1 in the manual page test
  man-db groff-base
  # the cmd.exe end-to-end test: Wine, mingw-w64, and glibc's locale sources
  wine wine64 g++-mingw-w64-x86-64-posix locales
  # Wine's caption font (Tahoma) and the glyphs of its caption buttons
  # (Marlett), which the Windows tests' prefix is given
  fonts-wine
  # GoogleTest's sources, built with mingw-w64 for the Windows tests
  googletest
  # the static Qt for Windows, built from Debian's qt6-base source
  gcc-mingw-w64-x86-64-posix ninja-build xz-utils patch
  # the Windows zip: made with zip, unpacked by its test
  zip unzip
  # make fuzz: clang with libFuzzer and the sanitizers' runtimes
  clang libclang-rt-14-dev
)

# The locks apt and dpkg take (fcntl write locks), under ROOT.
package_locks() {
  local root=${1%/}
  printf '%s\n' "$root/var/lib/dpkg/lock-frontend" "$root/var/lib/apt/lists/lock" \
    "$root/var/lib/dpkg/lock"
}

# Prints the process id that holds a lock on FILE, nothing when none does.
# apt and dpkg lock with fcntl, so F_GETLK sees what apt-get would fail on;
# it needs no write access, so this works without root too.
lock_holder() {
  [ -e "$1" ] || return 0
  perl -e '
    use Fcntl qw(F_GETLK F_WRLCK F_UNLCK SEEK_SET);
    open(my $f, "<", $ARGV[0]) or exit 0;
    # struct flock on 64-bit Linux: l_type, l_whence, l_start, l_len, l_pid
    my $lock = pack("s s x4 q q i x4", F_WRLCK, SEEK_SET, 0, 0, 0);
    fcntl($f, F_GETLK, $lock) or exit 0;
    my ($type, undef, undef, undef, $pid) = unpack("s s x4 q q i x4", $lock);
    print "$pid\n" if $type != F_UNLCK;' "$1"
}

# Waits while another program holds a lock of the package manager (on a
# fresh desktop the system's own updates often do), saying so once, then
# once more when it goes on. ROOT (default /) is for the test; POLL the
# seconds between looks.
wait_for_package_lock() {
  local root=${1:-/} poll=${2:-2} told="" lock pid name
  while :; do
    pid=""
    while read -r lock; do
      pid=$(lock_holder "$lock")
      [ -n "$pid" ] && break
    done < <(package_locks "$root")
    if [ -z "$pid" ]; then
      [ -n "$told" ] && echo "install-deps: the package manager is free; going on"
      return 0
    fi
    if [ -z "$told" ]; then
      name=$(cat "/proc/$pid/comm" 2>/dev/null || echo "?")
      echo "install-deps: another program uses the package manager ($name, process $pid holds $lock); waiting until it is done (Ctrl+C stops)"
      told=yes
    fi
    sleep "$poll"
  done
}

main() {
  local missing=() p
  for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done

  if [ "${#missing[@]}" -eq 0 ]; then
    exit 0
  fi

  echo "Installing: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
  fi
  export DEBIAN_FRONTEND=noninteractive
  wait_for_package_lock /
  # Should another program take the lock between the look and apt-get's
  # own start, apt-get waits for it too instead of stopping.
  local wait_lock=(-o DPkg::Lock::Timeout=3600)
  "${sudo[@]}" apt-get "${wait_lock[@]}" update -qq
  wait_for_package_lock /
  "${sudo[@]}" apt-get "${wait_lock[@]}" install -y -qq --no-install-recommends "${missing[@]}"
}

# Sourced (by its test), it only defines the functions.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  main
fi
