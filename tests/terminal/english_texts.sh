# shellcheck shell=bash
# Sourced by the shell tests that play the game in English: the English of a Portuguese text as the
# catalogue po/en.po gives it (the catalogue built into the game), so that a test waits for the words the
# game shows whatever the translator chose. Expects $english_catalogue_root (the source tree) and a
# scratch folder $work.

command -v msgfmt >/dev/null || { echo "SKIP: msgfmt (gettext) is not installed"; exit 77; }
# shellcheck disable=SC2154  # both are the sourcing test's
msgfmt -o "$work/en.mo" "$english_catalogue_root/po/en.po" || { echo "FAIL: po/en.po does not compile"; exit 1; }

# The translation of $1, as the screen shows it: without a page line's "#" marker and the blanks at its
# ends. A text the catalogue lacks is an error: the game would show it in Portuguese.
english() {
  python3 - "$work/en.mo" "$1" <<'PY'
import gettext, sys
with open(sys.argv[1], "rb") as mo:
    catalogue = gettext.GNUTranslations(mo)
text = catalogue.gettext(sys.argv[2])
if text == sys.argv[2]:
    sys.exit(f"po/en.po has no translation of {sys.argv[2]!r}")
print(text.split("#")[0].strip())
PY
}

# The words of the original's Portuguese that an English screen must not show (the screen tests' list
# holds them all; these are the ones of the opening, the menu and Cavalos).
# shellcheck disable=SC2034  # read by the sourcing test
readonly portuguese_words='QUERES|PRIME UMA TECLA|PROBLEMAS DISPONIVEIS|abandonar|MOVER|movimento|minimos|PARABENS|DEMASIADOS|ABORTAR|Troca'
