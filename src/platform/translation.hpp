#pragma once
// The language the game shows and says its texts in. The texts are written in the original's Portuguese,
// which is the default whatever the locale; another language is a catalogue (po/<language>.po) that
// gives each Portuguese text its translation, found by the text itself, as gettext does. A text the
// catalogue lacks stays Portuguese.
//
// The marks below are also what scripts/update_translations.sh extracts into the catalogues:
// - Translate(text): a screen text, translated now. Its translation fits the original's field, and its
//   blanks clear what the original's cleared (its translator comment gives the field's width).
// - Translatable(text): a screen text kept as data (a constant, a table) and translated where it is used.
// - TranslateSpoken(text) / TranslatableSpoken(text): the same for what only the narration says; never
//   bound to a field.
// - TranslateIn(context, text): a screen text that means something else elsewhere, told apart by its
//   context (the answer letters are "S" and "N" in the context "answer").
// A text with {1}, {2}... is filled by Fill after its translation, so a translation may move them.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace problemas {

inline constexpr std::string_view kOriginalLanguage = "pt";

// "pt" and the language of every catalogue built in.
std::vector<std::string_view> AvailableLanguages();
// Chooses the language for the rest of the run; false (and no change) for one not available.
bool SetLanguage(std::string_view language);
std::string_view CurrentLanguage();

std::string_view Translate(std::string_view text);
// The text in a given language, whatever the current one (a page that shows two languages side by side).
std::string_view TranslateTo(std::string_view language, std::string_view text);
std::string_view TranslateSpoken(std::string_view text);
std::string_view TranslateIn(std::string_view context, std::string_view text);
constexpr std::string_view Translatable(std::string_view text) { return text; }
constexpr std::string_view TranslatableSpoken(std::string_view text) { return text; }

// The text with each "{n}" replaced by the n-th value (from 1).
std::string Fill(std::string_view text, std::span<const std::string_view> values);
inline std::string Fill(std::string_view text, std::initializer_list<std::string_view> values) {
  return Fill(text, std::span<const std::string_view>(values.begin(), values.size()));
}

// Whether a key answers yes or no in the current language: its answer letter, in either case.
bool IsYesKey(std::uint8_t key);
bool IsNoKey(std::uint8_t key);
// The key that answers yes or no, as a click on the prompt types it.
std::string_view YesKey();
std::string_view NoKey();

}  // namespace problemas
