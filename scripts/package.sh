#!/usr/bin/env bash
# Builds the Debian package (installing what is missing) into dist/ and prints its path.
# The maintainer, home page and the rest can be set as CMake cache settings after the script's own, e.g.
#   bash scripts/package.sh -DPROBLEMAS_MAINTAINER="Name <address>" -DPROBLEMAS_HOMEPAGE=https://...
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh package

# Debian's compiler and linker flags (hardening included), as its own package builds use them.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)

# The preset puts the game in /usr/games, as Debian does.
cmake --preset package -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" "$@" >/dev/null
cmake --build --preset package -j"$(nproc)" >/dev/null
rm -f dist/problemas_*.deb
(cd build/package && cpack -G DEB >/dev/null)
packages=(dist/problemas_*.deb)
if [ ${#packages[@]} -ne 1 ] || [ ! -f "${packages[0]}" ]; then
  echo "package.sh: cpack left no single dist/problemas_*.deb" >&2
  exit 1
fi
echo "$PWD/${packages[0]}"
