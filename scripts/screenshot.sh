#!/usr/bin/env bash
# Builds the offscreen grab tool and draws both pages of the window into
# docs/screenshot-aya.png and docs/screenshot-aya097.png.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build/release}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DDOVRIN_BUILD_TESTS=OFF
fi
cmake --build "$build" -j "$(nproc)" --target dovrin_grab
mkdir -p docs
"$build/ui/dovrin_grab" docs
echo "wrote docs/screenshot-aya.png and docs/screenshot-aya097.png"
