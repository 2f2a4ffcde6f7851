#!/usr/bin/env bash
# Checks the game as a user or a distribution gets it: what `cmake --install` puts into a prefix, the
# desktop entry, AppStream metadata and manual page as their own validators see them, and the Debian
# package that scripts/package.sh builds, linted and run from an unpacked tree.
# Usage: tests/package/check_package.sh [BUILD_DIR]   (a configured and built tree; build/test by default)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/test}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

echo "-- cmake --install into a scratch prefix"
prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
[ -x "$prefix/bin/problemas" ] || fail "no executable bin/problemas"
manual=$prefix/share/man/man6/problemas.6
[ -f "$manual" ] || fail "no share/man/man6/problemas.6"
for doc in README.md copyright changelog; do
  [ -f "$prefix/share/doc/problemas/$doc" ] || fail "no share/doc/problemas/$doc"
done
grep -q "CC BY-SA 4.0" "$prefix/share/doc/problemas/copyright" || fail "the copyright file does not name the font's licence"
shopt -s nullglob
desktops=("$prefix"/share/applications/*.desktop)
metainfos=("$prefix"/share/metainfo/*.metainfo.xml)
shopt -u nullglob
[ ${#desktops[@]} -eq 1 ] || fail "expected one desktop entry, found ${#desktops[@]}"
[ ${#metainfos[@]} -eq 1 ] || fail "expected one AppStream file, found ${#metainfos[@]}"
for size in 16 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/problemas.png
  if [ ! -f "$icon" ]; then
    fail "no ${size}x${size} icon"
  elif ! file -b "$icon" | grep -q "^PNG image data, $size x $size,"; then
    fail "the ${size}x${size} icon is $(file -b "$icon")"
  fi
done

echo "-- the desktop entry and the AppStream file"
if [ ${#desktops[@]} -eq 1 ]; then
  desktop=${desktops[0]}
  desktop-file-validate "$desktop" || fail "desktop-file-validate: $desktop"
  grep -qx "Exec=problemas --window" "$desktop" || fail "the desktop entry does not run 'problemas --window'"
  grep -qx "Icon=problemas" "$desktop" || fail "the desktop entry's icon is not the installed one"
  grep -qx "Exec=problemas --window --speech" "$desktop" || fail "the desktop entry has no action that plays with speech"
  grep -qx "Exec=problemas --window --language en" "$desktop" || fail "the desktop entry has no action that plays in English"
fi
if [ ${#metainfos[@]} -eq 1 ]; then
  metainfo=${metainfos[0]}
  appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate: $metainfo"
  if [ ${#desktops[@]} -eq 1 ]; then
    grep -q "<launchable type=\"desktop-id\">$(basename "$desktop")</launchable>" "$metainfo" ||
      fail "the AppStream file does not launch the installed desktop entry"
  fi
  # Every screenshot it lists is one of the README's, so the store shows what the README shows.
  while IFS= read -r shot; do
    [ -f "docs/screenshots/$shot" ] || fail "the AppStream file lists $shot, which docs/screenshots lacks"
  done < <(grep -o '/[a-z]*\.png</image>' "$metainfo" | sed 's|^/||;s|</image>$||')
fi

# No address but the ones given: never a placeholder's.
grep -rl "problemas\.example\.org" "$manual" "${metainfos[@]}" "$prefix/share/doc/problemas/copyright" &&
  fail "an installed file names the placeholder address problemas.example.org"

echo "-- the manual page"
if [ -f "$manual" ]; then
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$manual" 2>&1 >"$scratch/manual.txt")
  [ -z "$warnings" ] || fail "man --warnings: $warnings"
  # Every option the program's --help names has its entry under OPTIONS.
  options=$(sed -n '/^OPTIONS/,/^[A-Z]/p' "$scratch/manual.txt")
  for option in $("$prefix/bin/problemas" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
    grep -q -- "^ *$option\b" <<<"$options" || fail "the manual page's OPTIONS lack $option"
  done
fi

echo "-- the Debian package"
package=$(bash scripts/package.sh </dev/null | tail -n 1)
echo "$package"
lintian --fail-on error --info "$package" || fail "lintian reports errors"
field() { dpkg-deb -f "$package" "$1"; }
[ "$(field Section)" = games ] || fail "section is '$(field Section)', not games"
depends=$(field Depends)
grep -q "fonts-pc" <<<"$depends" || fail "Depends lacks fonts-pc: $depends"
grep -q "libc6" <<<"$depends" || fail "Depends lacks what dpkg-shlibdeps finds: $depends"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
# The home page is the packager's to give (PROBLEMAS_HOMEPAGE); none given, the package names none.
homepage=$(sed -n 's/^PROBLEMAS_HOMEPAGE:STRING=//p' build/package/CMakeCache.txt)
[ "$(field Homepage)" = "$homepage" ] || fail "Homepage is '$(field Homepage)', PROBLEMAS_HOMEPAGE '$homepage'"
root=$scratch/root
dpkg -x "$package" "$root"
version=$("$root/usr/games/problemas" --version) || fail "--version from the unpacked package failed"
grep -q "^problemas $(field Version)" <<<"$version" || fail "--version prints '$version'"
grep -q "MIT" <<<"$version" || fail "--version does not name the licence"
grep -q "CC BY-SA 4.0" <<<"$version" || fail "--version does not credit the font"
"$root/usr/games/problemas" --help >/dev/null || fail "--help from the unpacked package failed"

if [ "$failures" -ne 0 ]; then
  echo "$failures package check(s) failed" >&2
  exit 1
fi
echo "package checks passed"
