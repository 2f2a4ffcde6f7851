/*
 * Finds a text's translation by its context and original, and gives the text itself back when
 * there is none. SetLanguage picks the table that the lookups share through Chosen; TranslateTo
 * goes past that choice to a language of its own. Each table is built on first use and then kept,
 * so the pointer in Chosen stays good. Results are views, of the catalogue's text or of the
 * caller's, so the caller's text must outlive them.
 */
#include "platform/translation.hpp"

#include <algorithm>
#include <cctype>
#include <string>
#include <unordered_map>

#include "platform/catalogues.hpp"

namespace problemas {
namespace {

// gettext's own separator between a context and its original.
constexpr char kContextSeparator = '\x04';

// With a context, "answer" and "S" give "answer\x04S"; without one the key is the bare "S", so the
// two are separate entries.
std::string Key(std::string_view context, std::string_view original) {
  std::string key(context);
  if (!context.empty()) key += kContextSeparator;
  key += original;
  return key;
}

using Translations = std::unordered_map<std::string, std::string_view>;

const Catalogue* CatalogueOf(std::string_view language) {
  const auto catalogues = Catalogues();
  const auto found = std::find_if(catalogues.begin(), catalogues.end(),
                                  [&](const Catalogue& each) { return each.language == language; });
  return found == catalogues.end() ? nullptr : &*found;
}

// Every catalogue's texts by their originals, made on first use; none for the original's language.
const Translations* TranslationsOf(std::string_view language) {
  static std::unordered_map<std::string_view, Translations> made;
  const Catalogue* catalogue = CatalogueOf(language);
  if (catalogue == nullptr) return nullptr;
  // Keyed by the catalogue's own view of the name, since the argument's characters may be gone by
  // the next call.
  auto [at, is_new] = made.try_emplace(catalogue->language);
  if (is_new) {
    for (const CatalogueEntry& entry : catalogue->entries) {
      // Of two entries with the same key the first stays: emplace does not overwrite.
      at->second.emplace(Key(entry.context, entry.original), entry.translation);
    }
  }
  // Adding another language later does not move this table: unordered_map keeps its elements in
  // place when it rehashes.
  return &at->second;
}

struct ChosenLanguage {
  std::string_view language = kOriginalLanguage;
  const Translations* translations = nullptr;
};

ChosenLanguage& Chosen() {
  static ChosenLanguage chosen;
  return chosen;
}

std::string_view LookupIn(const Translations* translations, std::string_view context, std::string_view text) {
  if (translations == nullptr) return text;
  const auto found = translations->find(Key(context, text));
  return found == translations->end() ? text : found->second;
}

std::string_view Lookup(std::string_view context, std::string_view text) {
  return LookupIn(Chosen().translations, context, text);
}

// Case is ignored, so 's' and 'S' both answer "S". A letter that is empty or longer than one byte
// matches no key.
bool IsAnswer(std::uint8_t key, std::string_view letter) {
  return letter.size() == 1 && std::toupper(key) == std::toupper(static_cast<unsigned char>(letter[0]));
}

}  // namespace

std::vector<std::string_view> AvailableLanguages() {
  std::vector<std::string_view> languages{kOriginalLanguage};
  for (const Catalogue& catalogue : Catalogues()) languages.push_back(catalogue.language);
  return languages;
}

bool SetLanguage(std::string_view language) {
  if (language == kOriginalLanguage) {
    Chosen() = ChosenLanguage{};
    return true;
  }
  const Catalogue* catalogue = CatalogueOf(language);
  // An unknown language leaves the current choice as it was.
  if (catalogue == nullptr) return false;
  Chosen() = ChosenLanguage{catalogue->language, TranslationsOf(language)};
  return true;
}

std::string_view CurrentLanguage() { return Chosen().language; }

std::string_view Translate(std::string_view text) { return Lookup({}, text); }
std::string_view TranslateTo(std::string_view language, std::string_view text) {
  return LookupIn(TranslationsOf(language), {}, text);
}
std::string_view TranslateSpoken(std::string_view text) { return Lookup({}, text); }
std::string_view TranslateIn(std::string_view context, std::string_view text) { return Lookup(context, text); }

// Replaces {1} to {9} by position: "{2}-{1}" with the values "a" and "b" gives "b-a". A
// placeholder without a value stays in the text as written, and braces inside a value are not
// looked at again.
std::string Fill(std::string_view text, std::span<const std::string_view> values) {
  std::string filled;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '{' && i + 2 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9' && text[i + 2] == '}') {
      const auto index = static_cast<std::size_t>(text[i + 1] - '1');
      if (index < values.size()) {
        filled += values[index];
        // Two here and one from the loop step over the three characters of the placeholder.
        i += 2;
        continue;
      }
    }
    filled += text[i];
  }
  return filled;
}

bool IsYesKey(std::uint8_t key) { return IsAnswer(key, YesKey()); }
bool IsNoKey(std::uint8_t key) { return IsAnswer(key, NoKey()); }
std::string_view YesKey() { return TranslateIn("answer", "S"); }
std::string_view NoKey() { return TranslateIn("answer", "N"); }

}  // namespace problemas
