#!/usr/bin/env bash
# Runs the Windows build's tests under Wine: wine-test.sh BUILD_DIR [CTEST ARGS]
# The Wine prefix and the virtual X server they need are fixtures of the
# tests themselves (scripts/wine-fixture.sh), so plain `ctest` in BUILD_DIR
# does the same.
set -euo pipefail
build=$(cd "$1" && pwd)
shift
cd "$build"
exec ctest --output-on-failure "$@"
