#!/usr/bin/env bash
# Rebuilds the picture tool and draws the README's screenshots again into docs/screenshots/: the title's
# last screen and each problem's board, as the window's renderer draws them from the headless PC.
# Usage: scripts/screenshots.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/screenshots
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DPROBLEMAS_TESTS=OFF -DPROBLEMAS_BENCH=OFF >/dev/null
cmake --build "$build" -j4 --target problemas_snapshot
"$build/tools/snapshot/problemas_snapshot" screenshots docs/screenshots
