#!/usr/bin/env bash
# Builds everything with warnings as errors (installing what is missing), checks the style (formatting,
# clang-tidy and shellcheck, scripts/check_style.sh), builds the web page too, and runs every test (the
# page's in headless Chromium and Firefox and in WebKit), then checks what installing and packaging it gives; then the whole suite again
# under AddressSanitizer and UndefinedBehaviorSanitizer, then every fuzz target for a bounded time
# (PROBLEMAS_FUZZ_SECONDS per target, 60 by default; 0 skips fuzzing).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
jobs=$(nproc)

echo "== build and test"
cmake --preset test
cmake --build --preset test -j"$jobs"
echo "== puppeteer-core to drive Debian's chromium through the page, and eslint for its JavaScript"
npm ci --no-audit --no-fund --loglevel=error
echo "== the style: formatting, clang-tidy and eslint"
bash scripts/check_style.sh build/test
echo "== the web page"
bash scripts/web.sh
echo "== the web page again, with its checks"
bash scripts/web.sh --check
ctest --preset test -j"$jobs"

echo "== install, manual page, desktop entry and Debian package"
bash tests/package/check_package.sh build/test

echo "== build and test under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset asan
cmake --build --preset asan -j"$jobs"
# The preset sets the sanitizers' options and leaves out the page, which the first run played.
ctest --preset asan -j"$jobs"

fuzz_seconds=${PROBLEMAS_FUZZ_SECONDS:-60}
if [ "$fuzz_seconds" != 0 ]; then
  echo "== fuzzing, ${fuzz_seconds}s per target"
  scripts/fuzz.sh "$fuzz_seconds"
fi
