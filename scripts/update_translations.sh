#!/usr/bin/env bash
# Gathers every text the program marks for translation (platform/translation.hpp) into the template
# po/problemas.pot, and merges it into each catalogue po/<language>.po: new texts arrive untranslated,
# changed ones fuzzy, and the comments that give each text's field follow the source. Locations are files
# only, so the catalogues change when a text or its comment does, not when a line moves.
# Usage: scripts/update_translations.sh [--template-to FILE]   (the second form only writes the template)
set -euo pipefail
cd "$(dirname "$0")/.."

template=po/problemas.pot
[ "${1:-}" = --template-to ] && template=$2

mapfile -t sources < <(git ls-files 'src/*.cpp' 'src/*.hpp' | LC_ALL=C sort)
# xgettext's advice (non-ASCII originals, no bug address) is shown only when it fails.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
xgettext --from-code=UTF-8 --language=C++ --package-name=problemas --msgid-bugs-address= \
  --no-wrap --sort-by-file --add-location=file --add-comments=TRANSLATORS: \
  -k -kTranslate -kTranslatable -kTranslateIn:1c,2 \
  '-kTranslateSpoken:1,"said by the narration, never shown"' \
  '-kTranslatableSpoken:1,"said by the narration, never shown"' \
  -o "$template" "${sources[@]}" 2>"$log" || {
  cat "$log" >&2
  exit 1
}
# The sources are UTF-8; no date, so the template changes only when a text does.
sed -i -e 's/charset=CHARSET/charset=UTF-8/' -e '/^"POT-Creation-Date:/d' "$template"

[ "${1:-}" = --template-to ] && exit 0
for catalogue in po/*.po; do
  msgmerge --quiet --update --backup=none --no-wrap --sort-by-file --add-location=file "$catalogue" "$template"
done
