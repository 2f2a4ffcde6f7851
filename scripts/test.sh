#!/usr/bin/env bash
# Builds everything with warnings as errors (installing what is missing), the web page too, and runs every
# test (the page's in a headless Chromium), then checks
# what installing and packaging it gives; then the whole suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer, then every fuzz target for a bounded time (PROBLEMAS_FUZZ_SECONDS per
# target, 60 by default; 0 skips fuzzing).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
jobs=$(nproc)

echo "== build and test"
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPROBLEMAS_WERROR=ON
cmake --build build/test -j"$jobs"
echo "== the web page, and puppeteer-core to drive Debian's chromium through it"
bash scripts/web.sh
npm ci --no-audit --no-fund --loglevel=error
ctest --test-dir build/test --output-on-failure -j"$jobs"

echo "== install, manual page, desktop entry and Debian package"
bash tests/package/check_package.sh build/test

echo "== build and test under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DPROBLEMAS_SANITIZE=ON -DPROBLEMAS_WERROR=ON
cmake --build build/asan -j"$jobs"
# The page is the same WebAssembly in both runs: the browser plays it once, in the first.
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
  LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0} \
  ctest --test-dir build/asan --output-on-failure -j"$jobs" -E '^page_(in|installs_in)_chromium$'

fuzz_seconds=${PROBLEMAS_FUZZ_SECONDS:-60}
if [ "$fuzz_seconds" != 0 ]; then
  echo "== fuzzing, ${fuzz_seconds}s per target"
  scripts/fuzz.sh "$fuzz_seconds"
fi
