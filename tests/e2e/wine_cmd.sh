# Sourced by the tests that run batch files with Wine's cmd.exe, after they
# set `work` (their folder, made if missing) and `here` (tests/e2e). Finds
# Wine and mingw-w64 (exits 77, skipped, without them; a failure when CI is
# set, so that CI never passes without them), defines skip, fail,
# in_wine and winpath, makes the Wine prefix in $work/prefix (some 700 MB,
# reused by later runs) and a Japanese locale, starts that prefix's server
# until the test ends, and builds the stand-in compiler as $work/ayac.exe.
#
# cmd.exe reads a batch file in the ANSI code page, which Wine takes from
# the locale: a Japanese locale, compiled into $work with localedef, makes
# it 932 as on Japanese Windows.

skip() {
  echo "SKIP: $1 (scripts/install-deps.sh installs it)"
  if [ -n "${CI:-}" ]; then echo "FAIL: CI runs every test"; exit 1; fi
  exit 77
}
fail() { echo "FAIL: $*"; exit 1; }

loader=""
for candidate in /usr/lib/wine/wine64 "$(command -v wine64 || true)"; do
  if [ -n "$candidate" ] && [ -x "$candidate" ]; then loader=$candidate; break; fi
done
[ -n "$loader" ] || skip "wine64"
command -v wineserver >/dev/null || skip "wineserver"
cc=$(command -v x86_64-w64-mingw32-gcc-posix || true)
[ -n "$cc" ] || skip "x86_64-w64-mingw32-gcc-posix"

mkdir -p "$work"
work=$(cd "$work" && pwd)

# The Japanese locale for Wine, from the locale sources of glibc.
if [ ! -d "$work/locale/ja_JP.UTF-8" ]; then
  mkdir -p "$work/locale"
  localedef -i ja_JP -f UTF-8 "$work/locale/ja_JP.UTF-8" >/dev/null 2>&1 ||
    [ -d "$work/locale/ja_JP.UTF-8" ] ||
    fail "localedef could not build ja_JP.UTF-8 (package locales)"
fi

export WINEPREFIX=$work/prefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES=winemenubuilder.exe=d
unset DISPLAY WAYLAND_DISPLAY
# Wine's programs run in the Japanese locale; the shell stays in its own.
in_wine() {
  LOCPATH=$work/locale LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 "$@"
}

mkdir -p "$WINEPREFIX"
in_wine wineserver -p >/dev/null 2>&1 || fail "wineserver did not start"
# Ends this prefix's server only, and waits until it is gone.
trap 'wineserver -k >/dev/null 2>&1; wineserver -w >/dev/null 2>&1 || true' EXIT
in_wine "$loader" wineboot >/dev/null 2>&1 || fail "wineboot failed"

# Z: is the root of the Linux file system in every Wine prefix.
winpath() { local p=${1//\//\\}; printf 'Z:%s' "$p"; }

"$cc" -municode -static -static-libgcc -O2 -o "$work/ayac.exe" \
  "$here/ayac_standin.c" || fail "the stand-in ayac.exe did not build"
