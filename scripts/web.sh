#!/usr/bin/env bash
# Builds the game as a web page (installing what is missing) into dist/web: index.html, problemas.js and
# problemas.wasm, the manifest, the service worker (sw.js) and the icons, nothing else. The page's glyphs
# come from the fonts-pc font through a native build's problemas_glyphs (the window's own loader and
# checks), its icons from the same build's problemas_snapshot (as the desktop's), then emscripten builds
# the program.
#
# --check builds the same page with Asyncify's and emscripten's checks into dist/web-check, for the
# page_checked_* tests: it traps where a function kept out of Asyncify's unwinding is on the stack at a wait.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=web
case "${1:-}" in
  "") ;;
  --check) preset=web-check ;;
  *) echo "usage: scripts/web.sh [--check]" >&2; exit 2 ;;
esac
dist=dist/$preset
scripts/install-deps.sh web
jobs=$(nproc)
# emcc's optimiser runs on node, and Debian's node finds its modules here.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

echo "== the glyphs, from the fonts-pc font"
cmake --preset web-host >/dev/null
if ! cmake --build --preset web-host -j"$jobs" >/dev/null 2>&1; then
  if ! grep -q '^problemas_glyphs:' <(cmake --build build/web-host --target help 2>/dev/null); then
    echo "web.sh: the page's glyphs need the window's font loader, and this build has no window:" >&2
    echo "        install libsdl2-dev, libsdl2-ttf-dev and fonts-pc (scripts/install-deps.sh web)" >&2
    exit 1
  fi
  cmake --build --preset web-host -j"$jobs"
fi
build/web-host/tools/glyphs/problemas_glyphs build/web-host/vga_glyphs.cpp

echo "== the icons, drawn from the game's own screen"
if ! cmake --build build/web-host -j"$jobs" --target problemas_snapshot >/dev/null 2>&1; then
  if ! grep -qE '(^|\.\.\. )problemas_snapshot(:|$)' <(cmake --build build/web-host --target help 2>/dev/null); then
    echo "web.sh: the page's icons need problemas_snapshot, which needs libpng-dev (scripts/install-deps.sh web)" >&2
    exit 1
  fi
  cmake --build build/web-host -j"$jobs" --target problemas_snapshot
fi
icons=build/web-host/page-icons
mkdir -p "$icons"
snapshot=build/web-host/tools/snapshot/problemas_snapshot
"$snapshot" icon 192 "$icons/icon-192.png"
"$snapshot" icon 512 "$icons/icon-512.png"
"$snapshot" maskable-icon 512 "$icons/icon-maskable-512.png"
"$snapshot" icon 180 "$icons/apple-touch-icon.png"
"$snapshot" icon 32 "$icons/favicon.png"

echo "== the page"
# emcmake adds emscripten's toolchain to the preset.
emcmake cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j"$jobs"

rm -rf "$dist"
mkdir -p "$dist"
page=build/$preset/page
cp "$page"/index.html "$page"/problemas.js "$page"/problemas.wasm "$page"/manifest.webmanifest "$page"/sw.js \
  "$page"/icon-192.png "$page"/icon-512.png "$page"/icon-maskable-512.png "$page"/apple-touch-icon.png \
  "$page"/favicon.png "$dist"/
echo "The page is in $PWD/$dist. To play it here:"
echo "  python3 -m http.server -d $dist    then open http://127.0.0.1:8000"
echo "Any static web host serves it as it is: copy the folder's files."
