#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR, as a package build does, and
# checks what a desktop needs: both programs in bin/, a desktop entry that
# desktop-file-validate accepts and whose Exec= and Icon= name installed
# files, the icon at every size under the entry's Icon= name, the manual
# page of dovrin-batch, and nothing outside bin/ and share/. Then it starts
# the installed window on a virtual X server and checks that the window's
# class is the entry's StartupWMClass, so the desktop maps the running
# window to the entry.
#
# Usage: install_test.sh CMAKE BUILD-DIR
set -euo pipefail

cmake=${1:?usage: install_test.sh CMAKE BUILD-DIR}
build=${2:?usage: install_test.sh CMAKE BUILD-DIR}
here=$(cd "$(dirname "$0")" && pwd)
for tool in desktop-file-validate Xvfb xdotool xprop; do
  command -v "$tool" >/dev/null || { echo "missing: $tool (scripts/install-deps.sh)"; exit 1; }
done

dest=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$dest"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  exit 1
}

prefix=/usr
DESTDIR=$dest "$cmake" --install "$build" --prefix "$prefix" >"$dest.log" 2>&1 || {
  cat "$dest.log"
  rm -f "$dest.log"
  fail "cmake --install failed"
}
rm -f "$dest.log"
root=$dest$prefix

for p in dovrin dovrin-batch; do
  [ -f "$root/bin/$p" ] && [ -x "$root/bin/$p" ] || fail "bin/$p is not installed"
done

# Nothing else: no headers, static libraries or test programs.
stray=$(cd "$dest" && find . -type f | grep -v -e "^\.$prefix/bin/" -e "^\.$prefix/share/" || true)
[ -z "$stray" ] || fail "installed outside bin/ and share/: $stray"

entry=$root/share/applications/dovrin.desktop
[ -f "$entry" ] || fail "no desktop entry share/applications/dovrin.desktop"
desktop-file-validate "$entry" || fail "desktop-file-validate refuses the entry"

# The value of key $1 in the entry's [Desktop Entry] group.
key() {
  awk -v k="$1" '
    /^\[/ { group = $0; next }
    group == "[Desktop Entry]" && index($0, k "=") == 1 { print substr($0, length(k) + 2); exit }
  ' "$entry"
}
for k in Name 'Name[ja]' Comment 'Comment[ja]' Categories; do
  [ -n "$(key "$k")" ] || fail "the entry has no $k"
done
for k in 'Name[ja]' 'Comment[ja]'; do
  LC_ALL=C grep -q '[^ -~]' <<<"$(key "$k")" || fail "$k is not Japanese: $(key "$k")"
done

# Exec= starts the installed window (found on PATH, so any prefix works).
exec_line=$(key Exec)
program=${exec_line%% *}
[ "$program" = dovrin ] || fail "Exec= runs '$program', not the installed dovrin"
[ -x "$root/bin/$program" ] || fail "Exec= names $program, which is not in bin/"

# The icon under the entry's Icon= name at each size, each as big as its
# folder says (the width and height in the PNG header).
icon=$(key Icon)
[ -n "$icon" ] && [[ $icon != */* ]] || fail "Icon= '$icon' is not a theme icon name"
for n in 32 48 64 128 256; do
  png=$root/share/icons/hicolor/${n}x${n}/apps/$icon.png
  [ -f "$png" ] || fail "no icon ${n}x${n}/apps/$icon.png"
  [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$png is not a PNG"
  size=$(od -An -j16 -N8 -tu1 "$png" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }')
  [ "$size" = "${n}x${n}" ] || fail "$png is $size, expected ${n}x${n}"
done

# The manual page of dovrin-batch.
man=$root/share/man/man1/dovrin-batch.1
[ -f "$man" ] || [ -f "$man.gz" ] || fail "no manual page share/man/man1/dovrin-batch.1"
if [ -f "$man" ]; then
  grep -q '^\.TH ' "$man" || fail "the manual page has no .TH header"
fi

# The installed window's class is the entry's StartupWMClass.
wmclass=$(key StartupWMClass)
[ -n "$wmclass" ] || fail "the entry has no StartupWMClass"
source "$here/../e2e/xvfb.sh"
start_xvfb || fail "no virtual X server"
pids+=("$XVFB_PID")
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
"$root/bin/dovrin" >/dev/null 2>&1 &
pids+=($!)
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Dovrin$' | head -n 1) ||
  fail "the installed dovrin shows no window"
class=$(xprop -id "$wid" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p')
[ "$class" = "$wmclass" ] || fail "the window's class is '$class', the entry's StartupWMClass '$wmclass'"
echo "PASS: installed under DESTDIR: bin/dovrin, bin/dovrin-batch, a valid desktop entry, its icon at 32 to 256, the manual page; window class $class"
