#!/usr/bin/env bash
# Configures the Windows cross build in BUILD_DIR: configure-windows.sh BUILD_DIR
# Core, text and the command-line tool always; the window too, against a
# static Qt for Windows that build-qt-windows.sh builds once per machine
# and every later run reuses. DOVRIN_NO_WINDOWS_WINDOW=1 leaves the window
# out for quick local runs; under CI it is ignored. A build folder made
# against another Qt, or without the window, is configured anew.
# DOVRIN_WERROR=ON makes warnings errors.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=${1:?usage: configure-windows.sh BUILD_DIR}

qt=none
if [ -n "${DOVRIN_NO_WINDOWS_WINDOW:-}" ] && [ -z "${CI:-}" ]; then
  echo "configure-windows: DOVRIN_NO_WINDOWS_WINDOW is set, the window is left out"
else
  qt=$(bash "$here/build-qt-windows.sh")
fi

werror=${DOVRIN_WERROR:-OFF}
stamp="$build/dovrin-qt-windows.txt"
if [ -f "$build/CMakeCache.txt" ] && [ "$(cat "$stamp" 2>/dev/null)" = "$qt $werror" ]; then
  exit 0
fi
rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
# The preset "windows" is the cross build without the window.
toolchain=()
if [ "$qt" != none ]; then
  # Qt's own toolchain file finds that Qt and chains to the cross compiler's.
  toolchain=(-DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake"
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DDOVRIN_BUILD_GUI=ON)
fi
cmake -S "$root" --preset windows -B "$build" -DDOVRIN_WERROR="$werror" "${toolchain[@]}"
echo "$qt $werror" >"$stamp"
