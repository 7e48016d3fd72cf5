# Sourced by the tests that run batch files with Wine's cmd.exe, after they
# set `work` (their folder, made if missing), and by the fixture that makes
# Wine ready for them (wine_cmd_fixture.sh). DOVRIN_WINE_CMD names the
# fixture's folder: the Wine prefix (some 700 MB, reused by later runs), a
# Japanese locale and the stand-in compiler $wine/ayac.exe. Finds Wine and
# mingw-w64 (exits 77, skipped, without them; a failure when CI is set, so
# that CI never passes without them), defines skip, fail, in_wine and
# winpath, and sets Wine to that prefix, whose server the fixture keeps
# running while the tests run.
#
# cmd.exe reads a batch file in the ANSI code page, which Wine takes from
# the locale: a Japanese locale, compiled into the fixture's folder with
# localedef, makes it 932 as on Japanese Windows.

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

[ -n "${DOVRIN_WINE_CMD:-}" ] || fail "DOVRIN_WINE_CMD names no folder for Wine (the fixture wine_cmd)"
mkdir -p "$DOVRIN_WINE_CMD"
wine=$(cd "$DOVRIN_WINE_CMD" && pwd)
if [ -n "${work:-}" ]; then
  mkdir -p "$work"
  work=$(cd "$work" && pwd)
fi

export WINEPREFIX=$wine/prefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES=winemenubuilder.exe=d
unset DISPLAY WAYLAND_DISPLAY
# Wine's programs run in the Japanese locale; the shell stays in its own.
in_wine() {
  LOCPATH=$wine/locale LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 "$@"
}

# Z: is the root of the Linux file system in every Wine prefix.
winpath() { local p=${1//\//\\}; printf 'Z:%s' "$p"; }

if [ -z "${wine_cmd_fixture:-}" ] && [ ! -f "$wine/ready" ]; then
  fail "Wine is not ready in $wine: the fixture wine_cmd_start readies it"
fi
