#!/usr/bin/env bash
# Builds the game (installing what is missing) and starts it in this terminal.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh play
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DPROBLEMAS_TESTS=OFF -DPROBLEMAS_BENCH=OFF >/dev/null
cmake --build build/release -j"$(nproc)" --target problemas >/dev/null
exec build/release/problemas "$@"
