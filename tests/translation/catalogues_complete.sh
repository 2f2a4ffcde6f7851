#!/usr/bin/env bash
# Every translation catalogue translates every text the program marks, with nothing fuzzy, stale or
# malformed, and the template in po/ is the one the sources give now. Also: the build refuses a screen
# text wider than its field, so an overflow never reaches a screen.
# Usage: catalogues_complete.sh SOURCE_ROOT
set -euo pipefail
root=$1
cd "$root"
for tool in xgettext msgfmt msgcmp; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool (gettext) is not installed"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
faults=0

bash scripts/update_translations.sh --template-to "$work/problemas.pot" 2>"$work/xgettext.log" || {
  cat "$work/xgettext.log"
  exit 1
}
if ! diff -u po/problemas.pot "$work/problemas.pot"; then
  echo "po/problemas.pot is not what the sources give: run scripts/update_translations.sh"
  faults=$((faults + 1))
fi

for catalogue in po/*.po; do
  statistics=$(msgfmt --check --statistics -o /dev/null "$catalogue" 2>&1) || {
    echo "$catalogue: $statistics"
    faults=$((faults + 1))
    continue
  }
  echo "$catalogue: $statistics"
  if [[ $statistics == *fuzzy* || $statistics == *untranslated* ]]; then
    echo "$catalogue: every text must be translated, none fuzzy"
    faults=$((faults + 1))
  fi
  if ! msgcmp "$catalogue" "$work/problemas.pot" 2>"$work/msgcmp.log"; then
    echo "$catalogue lacks texts of the sources (it falls back to Portuguese for them):"
    cat "$work/msgcmp.log"
    faults=$((faults + 1))
  fi
  if grep -q '^#~' "$catalogue"; then
    echo "$catalogue keeps texts the sources no longer have:"
    grep '^#~ msgid' "$catalogue"
    faults=$((faults + 1))
  fi
done

# A translation wider than its translator comment's field fails the build's table, and one that fits
# passes.
cat >"$work/xx.po" <<'PO'
msgid ""
msgstr "Content-Type: text/plain; charset=UTF-8\n"

#. TRANSLATORS: field 8 wide, width 8
msgid "PERGUNTA"
msgstr "QUESTION?"
PO
if python3 scripts/catalogues.py "$work/out.cpp" "$work/xx.po" 2>"$work/refused.log"; then
  echo "catalogues.py took a 9-wide text into an 8-wide field"
  faults=$((faults + 1))
fi
sed -i 's/QUESTION?/QUESTION/' "$work/xx.po"
if ! python3 scripts/catalogues.py "$work/out.cpp" "$work/xx.po" || ! grep -q '"QUESTION"' "$work/out.cpp"; then
  echo "catalogues.py refused or lost a text that fits its field"
  faults=$((faults + 1))
fi

[ "$faults" -eq 0 ] && echo "every catalogue complete and current"
exit $((faults > 0))
