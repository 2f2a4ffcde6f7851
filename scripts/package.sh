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

# Debian puts games in /usr/games.
cmake -S . -B build/package -DCMAKE_BUILD_TYPE=Release -DPROBLEMAS_TESTS=OFF -DPROBLEMAS_BENCH=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" "$@" >/dev/null
cmake --build build/package -j"$(nproc)" >/dev/null
rm -f dist/problemas_*.deb
(cd build/package && cpack -G DEB >/dev/null)
package=$(ls dist/problemas_*.deb)
echo "$PWD/$package"
