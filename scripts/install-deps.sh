#!/usr/bin/env bash
# Installs the Debian packages that building (and, with "package" or "test", packaging or testing) needs,
# when any is missing.
# Usage: scripts/install-deps.sh [play|package|web|test]
set -euo pipefail

mode=${1:-play}
# The game: the terminal (ncursesw), sound and the window (SDL2, SDL2_ttf and the VGA font).
packages=(cmake g++ make pkg-config libncurses-dev libsdl2-dev libsdl2-ttf-dev fonts-pc libpng-dev libgif-dev libsndfile1-dev)
if [ "$mode" = package ] || [ "$mode" = test ]; then
  packages+=(dpkg-dev fakeroot file lintian desktop-file-utils appstream man-db groff-base)
fi
if [ "$mode" = web ] || [ "$mode" = test ]; then
  # The page: Debian's emscripten, whose optimiser runs on node.
  packages+=(emscripten nodejs)
fi
if [ "$mode" = test ]; then
  # The page's test: a real browser, driven by puppeteer-core from npm.
  packages+=(chromium npm)
  packages+=(libgtest-dev tmux clang libclang-rt-14-dev xvfb xauth xdotool imagemagick)
fi

missing=()
for package in "${packages[@]}"; do
  # A node and npm from elsewhere (NodeSource's nodejs bundles npm) serve as well; Debian's npm would
  # conflict with them.
  case $package in
    nodejs) command -v node >/dev/null 2>&1 && continue ;;
    npm) command -v npm >/dev/null 2>&1 && continue ;;
  esac
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "Missing packages; install them as root with:" >&2
  echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq "${missing[@]}"
