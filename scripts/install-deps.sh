#!/usr/bin/env bash
# Installs the Debian packages that building (and, with "package" or "test", packaging or testing) needs,
# when any is missing.
# Usage: scripts/install-deps.sh [play|package|web|test]
set -euo pipefail

mode=${1:-play}
# The game: the terminal (ncursesw), sound and the window (SDL2, SDL2_ttf and the VGA font).
# python3 turns the translation catalogues into the program's tables.
packages=(cmake g++ make pkg-config python3 libncurses-dev libsdl2-dev libsdl2-ttf-dev libspeechd-dev fonts-pc libpng-dev libgif-dev libsndfile1-dev)
if [ "$mode" = package ] || [ "$mode" = test ]; then
  packages+=(dpkg-dev fakeroot file lintian desktop-file-utils appstream man-db groff-base)
fi
if [ "$mode" = web ] || [ "$mode" = test ]; then
  # The page: Debian's emscripten, whose optimiser runs on node.
  packages+=(emscripten nodejs)
fi
if [ "$mode" = test ]; then
  # The page's tests: three browser engines, Chromium and Firefox ESR driven by puppeteer-core from npm,
  # WebKit's MiniBrowser through its WebDriver (webkit2gtk-driver) on Xvfb; a sound server of the test's
  # own for Firefox (pulseaudio), which plays only to one.
  packages+=(chromium firefox-esr webkit2gtk-driver npm pulseaudio)
  packages+=(libgtest-dev tmux clang xvfb xauth xdotool imagemagick)
  # The style check: Debian's formatter and linters, for the C++ and for the shell scripts.
  packages+=(clang-format clang-tidy shellcheck)
  # The translation catalogues' checks: gettext's own tools.
  packages+=(gettext)
  # A real screen reader hearing the page: Orca with its accessibility bus and Python modules, in a D-Bus
  # session of the test's own (dbus-daemon), speaking to the test's own speech server.
  packages+=(orca at-spi2-core python3-pyatspi python3-speechd dbus-daemon)
fi

# Installs those of the given packages that are not installed yet.
install_missing() {
  local missing=() package
  for package in "$@"; do
    # A node and npm from elsewhere (NodeSource's nodejs bundles npm) serve as well; Debian's npm would
    # conflict with them.
    case $package in
      nodejs) command -v node >/dev/null 2>&1 && continue ;;
      npm) command -v npm >/dev/null 2>&1 && continue ;;
    esac
    installed "$package" || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0

  echo "Installing: ${missing[*]}"
  local as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "Missing packages; install them as root with:" >&2
      echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
      exit 1
    fi
    as_root=(sudo)
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" apt-get install -y -qq "${missing[@]}"
}

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

# The sanitizers' and libFuzzer's runtime for the clang on this machine: Debian packages it per clang
# version, as libclang-rt-<major>-dev since clang 14 and inside libclang-common-<major>-dev before (which
# clang itself depends on). A clang that does not say its version gets the runtime of Debian's default.
clang_runtime_package() {
  local major
  major=$(clang --version 2>/dev/null | sed -n 's/.*clang version \([0-9][0-9]*\)\..*/\1/p' | head -n 1)
  if [ -z "$major" ]; then
    echo libclang-rt-dev
  elif [ "$major" -ge 14 ]; then
    echo "libclang-rt-$major-dev"
  else
    echo "libclang-common-$major-dev"
  fi
}

install_missing "${packages[@]}"
if [ "$mode" = test ]; then
  runtime=$(clang_runtime_package)
  install_missing "$runtime"
fi
