#!/usr/bin/env bash
# Draws docs/screenshot-windows.png: dovrin.exe of the Windows build under
# Wine, in the Japanese locale, on a virtual X server, in the Windows
# build's own prefix (scripts/wine-prefix.sh), where Wine draws the frame
# and caption as Windows does. Needs `make windows` first.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
windows=${WINDOWS_DIR:-build/windows}
release=${BUILD_DIR:-build/release}
exe="$root/$windows/app/dovrin.exe"
[ -f "$exe" ] || { echo "no $exe: run make windows first" >&2; exit 1; }
if [ ! -f "$release/CMakeCache.txt" ]; then
  cmake -S . -B "$release" -DCMAKE_BUILD_TYPE=Release -DDOVRIN_BUILD_TESTS=OFF
fi
cmake --build "$release" -j "$(nproc)" --target dovrin_grab_x11

source scripts/wine-prefix.sh
wine_prefix "$root/$windows"
wine_locale "$root/$windows"
source tests/e2e/xvfb.sh
start_xvfb
pids=("$XVFB_PID")
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT
DOVRIN_WINE_DISPLAY=$DISPLAY wine_boot
export LOCPATH="$root/$windows/locale" LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8

(cd /tmp && exec /usr/lib/wine/wine64 "$exe") >/dev/null 2>&1 &
pids+=($!)
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Dovrin$' | head -n 1)
sleep 3  # the window paints itself once it is shown
mkdir -p docs
"$release/ui/dovrin_grab_x11" "$window" docs/screenshot-windows.png
echo "wrote docs/screenshot-windows.png"
