#!/usr/bin/env bash
# Builds, once per machine, a static Qt 6 (Core, Gui, Widgets, Test and the
# windows platform plugin) for 64-bit Windows with mingw-w64, from Debian's
# own source of the Qt version that qt6-base-dev installed, whose host tools
# (moc, rcc, uic) it uses.
#
#   build-qt-windows.sh            build if missing; print the prefix
#   build-qt-windows.sh --prefix   print the prefix only, build nothing
#
# The result lives outside any work tree so that every clone shares it:
#   $DOVRIN_QT_WINDOWS_CACHE, else /var/cache/dovrin for root,
#   else ${XDG_CACHE_HOME:-~/.cache}/dovrin
# in a folder named by the Qt version and a hash of this script and its
# patches, so a change of options builds a new one beside the old. The
# build takes a lock (a second run waits, then reuses the result), installs
# into a staging folder renamed into place when complete, and then removes
# its build tree; a failed or stopped build leaves that tree, and the next
# run goes on from there. Progress goes to standard error; standard output
# carries only the prefix.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
patches="$here/qt-windows"
triple=x86_64-w64-mingw32

if [ -n "${DOVRIN_QT_WINDOWS_CACHE:-}" ]; then
  cache=$DOVRIN_QT_WINDOWS_CACHE
elif [ "$(id -u)" -eq 0 ]; then
  cache=/var/cache/dovrin
else
  cache=${XDG_CACHE_HOME:-$HOME/.cache}/dovrin
fi

say() { printf 'qt-windows: %s\n' "$*" >&2; }
die() { say "$*"; exit 1; }

deb_version=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null) ||
  die "qt6-base-dev is not installed; its host tools are needed"
qt_version=${deb_version%%+*}

# What the window does not use is left out; Qt's own copies of its
# third-party libraries are built in, so nothing is looked up in the cross
# compiler's root. These options and the patches name the cache folder.
features_off=(
  # modules
  network sql dbus printsupport concurrent xml opengl vulkan
  # Gui and Widgets pieces the window never reaches
  direct2d tabletevent zstd icu jpeg gif
  textmarkdownreader textmarkdownwriter textodfwriter
  # MIME types: nothing the window shows needs them (its file dialogs are
  # the system's; Qt's own, which only the tests show there, then calls a
  # file's type "File"), and their built-in database is GPL-licensed data
  mimetype
)
configure_options=(
  -DCMAKE_BUILD_TYPE=Release
  # no OpenGL at all: FEATURE_opengl alone leaves dynamic OpenGL on
  -DINPUT_opengl=no
  -DQT_HOST_PATH=/usr
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  -DBUILD_SHARED_LIBS=OFF -DFEATURE_static_runtime=ON
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DFEATURE_testlib=ON
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF
  -DFEATURE_system_png=OFF
)
for f in "${features_off[@]}"; do configure_options+=("-DFEATURE_$f=OFF"); done
options_hash=$({
  echo "$deb_version"
  printf '%s\n' "${configure_options[@]}"
  cat "$here/../cmake/mingw-w64-x86_64.cmake" "$patches"/*.patch
} | sha256sum | cut -c1-12)
prefix="$cache/qt-$qt_version-win64-static-$options_hash"

if [ "${1:-}" = --prefix ]; then
  echo "$prefix"
  exit 0
fi

ready() { [ -f "$prefix/lib/cmake/Qt6/qt.toolchain.cmake" ]; }
if ready; then
  echo "$prefix"
  exit 0
fi

mkdir -p "$cache"
exec 9>"$prefix.lock"
if ! flock -n 9; then
  say "another run is building $prefix; waiting for it"
  flock 9
fi
if ready; then
  echo "$prefix"
  exit 0
fi

cpus=$(nproc 2>/dev/null || echo 2)
# Measured: about 3,800 s of CPU for this configuration.
estimate=$(((3800 / cpus + 59) / 60))
say "building static Qt $qt_version for Windows once into $prefix"
say "this takes about $estimate minutes on $cpus idle cores and 2.5 GB of temporary disk; later runs reuse it"

# The build tree of this configuration, removed once installed. A run
# that failed or was stopped leaves it, and the next one goes on from there.
work="$prefix.build"
if [ -d "$work/build" ]; then
  say "going on with the build left in $work"
fi
mkdir -p "$work"
start=$(date +%s)
step() { say "[$(($(date +%s) - start)) s] $*"; }

# 1. Debian's source package of the installed version, through a sources
#    list of our own: the system's apt configuration stays untouched.
src="$work/src/qtbase"
if [ -f "$src/.dovrin-patched" ]; then
  step "1/5 and 2/5: Debian's qt6-base $deb_version source is already unpacked and patched"
else
step "1/5 downloading Debian's qt6-base $deb_version source"
rm -rf "$work/src" "$work/apt"
mkdir -p "$work/apt/lists/partial" "$work/apt/parts" "$work/src"
cat >"$work/apt/sources.list" <<EOF
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] ${DOVRIN_DEBIAN_MIRROR:-http://deb.debian.org/debian} bookworm main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] ${DOVRIN_DEBIAN_MIRROR:-http://deb.debian.org/debian} bookworm-updates main
EOF
apt_opts=(-o "APT::Sandbox::User=$(id -un)" -o "Dir::Etc::sourcelist=$work/apt/sources.list"
  -o "Dir::Etc::sourceparts=$work/apt/parts"
  -o "Dir::State::Lists=$work/apt/lists"
  -o "Dir::Cache::archives=$work/apt"
  -o "APT::Get::List-Cleanup=0" -qq)
apt-get "${apt_opts[@]}" update >&2
(cd "$work/src" && apt-get "${apt_opts[@]}" source --download-only "qt6-base=$deb_version" >&2)

# 2. Unpack and apply Debian's patches, then ours.
step "2/5 unpacking and patching"
mkdir -p "$src"
tar -xf "$work"/src/qt6-base_*.orig.tar.* -C "$src" --strip-components=1
tar -xf "$work"/src/qt6-base_*.debian.tar.* -C "$src"
if [ -f "$src/debian/patches/series" ]; then
  grep -v '^[[:space:]]*\(#\|$\)' "$src/debian/patches/series" | while read -r p _; do
    patch -d "$src" -p1 -s <"$src/debian/patches/$p" >&2
  done
fi
for p in "$patches"/*.patch; do
  patch -d "$src" -p1 -s <"$p" >&2
done
touch "$src/.dovrin-patched"
fi

# 3. Configure.
step "3/5 configuring"
cmake -S "$src" -B "$work/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$here/../cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_INSTALL_PREFIX="$prefix" \
  "${configure_options[@]}" >"$work/configure.log" 2>&1 ||
  { tail -n 40 "$work/configure.log" >&2; die "configuring Qt failed"; }

# 4. Build, with a progress line about once a minute.
step "4/5 compiling (ninja, $cpus jobs)"
progress() {
  local line last=0 now el done total
  while IFS= read -r line; do
    printf '%s\n' "$line" >>"$work/build.log"
    [[ $line =~ ^\[([0-9]+)/([0-9]+)\] ]] || continue
    now=$(date +%s)
    ((now - last >= 60)) || continue
    last=$now el=$((now - start)) done=${BASH_REMATCH[1]} total=${BASH_REMATCH[2]}
    if ((done * 20 >= total)); then
      say "[$el s] step $done of $total, about $(((el * (total - done) / done + 59) / 60)) min left"
    else
      say "[$el s] step $done of $total"
    fi
  done
}
set +e
: >"$work/build.log"
NINJA_STATUS='[%f/%t] ' ninja -C "$work/build" -j "$cpus" 2>&1 | progress
status=${PIPESTATUS[0]}
set -e
if [ "$status" -ne 0 ]; then
  grep -B2 -A20 'FAILED:' "$work/build.log" | head -n 60 >&2 || tail -n 40 "$work/build.log" >&2
  die "building Qt failed; the build tree stays in $work for the next run"
fi

# 5. Install into a staging folder, then rename it into place in one step.
step "5/5 installing"
DESTDIR="$work/stage" cmake --install "$work/build" >"$work/install.log" 2>&1 ||
  { tail -n 20 "$work/install.log" >&2; die "installing Qt failed"; }
rm -rf "$prefix"  # a leftover of a run killed mid-rename
mv "$work/stage$prefix" "$prefix"
rm -rf "$work"
times >"$cache/.times.$$"  # in this shell: a subshell's children are not ours
read -r cpu_user cpu_sys < <(tail -n 1 "$cache/.times.$$")
rm -f "$cache/.times.$$"
step "done: static Qt for Windows in $prefix ($(du -sh "$prefix" | cut -f1)); CPU time $cpu_user user, $cpu_sys system"
echo "$prefix"
