#!/usr/bin/env bash
# Builds the game (installing what is missing) and starts it in this terminal.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh play
cmake --preset play >/dev/null
cmake --build --preset play -j"$(nproc)" >/dev/null
exec build/release/problemas "$@"
