#!/usr/bin/env bash
# Rebuilds the picture tool and draws the README's screenshots again into docs/screenshots/: the title's
# last screen, each problem's board, the menu and Cavalos's page in English, as the window's renderer
# draws them from the headless PC, and the title as it plays (title.gif) with its sound (title.flac), as
# the speaker's square wave renders it.
# Usage: scripts/screenshots.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh play
cmake --preset screenshots >/dev/null
cmake --build --preset screenshots -j4
build/screenshots/tools/snapshot/problemas_snapshot screenshots docs/screenshots
for moving in title.gif title.flac; do
  [ -f "docs/screenshots/$moving" ] || { echo "no $moving: the tool was built without giflib or libsndfile" >&2; exit 1; }
done
