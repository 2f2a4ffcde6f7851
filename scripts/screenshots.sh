#!/usr/bin/env bash
# Rebuilds the picture tool and draws the README's screenshots again into docs/screenshots/: the title's
# last screen and each problem's board, as the window's renderer draws them from the headless PC, and the
# title as it plays (title.gif) with its sound (title.flac), as the speaker's square wave renders it.
# Usage: scripts/screenshots.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh play
build=build/screenshots
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DPROBLEMAS_TESTS=OFF -DPROBLEMAS_BENCH=OFF >/dev/null
cmake --build "$build" -j4 --target problemas_snapshot
"$build/tools/snapshot/problemas_snapshot" screenshots docs/screenshots
for moving in title.gif title.flac; do
  [ -f "docs/screenshots/$moving" ] || { echo "no $moving: the tool was built without giflib or libsndfile" >&2; exit 1; }
done
