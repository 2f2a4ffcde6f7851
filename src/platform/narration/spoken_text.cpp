#include "platform/narration/spoken_text.hpp"

#include <cctype>
#include <cstdint>

#include "platform/cp437.hpp"
#include "platform/translation.hpp"

namespace problemas {

namespace {

// The word a glyph stands for, or none.
std::string_view GlyphWord(unsigned char glyph) {
  switch (glyph) {
    case 16:
    case 26: return TranslateSpoken("direita");
    case 17:
    case 27: return TranslateSpoken("esquerda");
    case 24:
    case 30: return TranslateSpoken("cima");
    case 25:
    case 31: return TranslateSpoken("baixo");
    default: return {};
  }
}

bool IsAlphanumeric(unsigned char glyph) { return std::isalnum(glyph) != 0 || glyph >= 0x80; }
bool IsDigit(unsigned char glyph) { return glyph >= '0' && glyph <= '9'; }

// The strokes that draw pictures (a boat, a knight) and mean something only between two letters or digits
// ("COLOCAR/RETIRAR", "S/N").
bool IsStroke(unsigned char glyph) { return glyph == '/' || glyph == '\\' || glyph == '_' || glyph == '|'; }

// Ordinary punctuation that may repeat: a run of it is decoration, except "!!" and "??" (one is kept) and
// the ".." of a range between two digits ("1..9", read "1 a 9").
bool IsPunctuation(unsigned char glyph) { return std::ispunct(glyph) != 0; }

// Where dropped punctuation stood: it parts two words but widens no gap.
constexpr char kSoftBlank = '\x01';

}  // namespace

bool IsDecorationGlyph(unsigned char glyph) {
  // Shades, box drawing and blocks (176..223), the small square (254), the blank of 255.
  return (glyph >= 0xB0 && glyph <= 0xDF) || glyph == 0xFE || glyph == 0xFF;
}

std::string SpokenRow(std::string_view cp437_row) {
  const std::size_t n = cp437_row.size();
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(cp437_row[i]); };
  // First pass: CP437 glyphs to words and blanks, still one glyph a position where it is kept.
  std::string words;  // UTF-8, blanks where decoration stood
  for (std::size_t i = 0; i < n;) {
    const unsigned char glyph = at(i);
    if (IsDecorationGlyph(glyph) || glyph == 0) {
      words += ' ';
      ++i;
      continue;
    }
    if (const std::string_view word = GlyphWord(glyph); !word.empty()) {
      words += kSoftBlank;
      words += word;
      words += kSoftBlank;
      ++i;
      continue;
    }
    if (IsPunctuation(glyph)) {
      // Three or more marks in a row with no '!' or '?' among them ("**=", "=--") are a frame's pattern.
      std::size_t mixed = i;
      bool exclaims = false;
      while (mixed < n && IsPunctuation(at(mixed)))
        exclaims = exclaims || at(mixed) == '!' || at(mixed) == '?', ++mixed;
      if (mixed - i >= 3 && !exclaims) {
        words += kSoftBlank;
        i = mixed;
        continue;
      }
      std::size_t end = i;
      while (end < n && at(end) == glyph) ++end;
      const std::size_t run = end - i;
      const bool after_alnum = i > 0 && IsAlphanumeric(at(i - 1));
      const bool before_alnum = end < n && IsAlphanumeric(at(end));
      if (run >= 2) {
        if (glyph == '.' && i > 0 && IsDigit(at(i - 1)) && end < n && IsDigit(at(end))) {
          // TRANSLATORS: between the two ends of a range, "1..9" read "1 a 9"; keep the blanks.
          words += TranslateSpoken(" a ");
        } else if (glyph == '!' || glyph == '?') {
          words += static_cast<char>(glyph);
        } else {
          words += kSoftBlank;
        }
      } else if (IsStroke(glyph) && !(after_alnum && before_alnum)) {
        words += kSoftBlank;
      } else if (glyph == '[' || glyph == ']') {
        words += kSoftBlank;
      } else if (glyph == '>' && !after_alnum && end < n && at(end) == ' ') {
        words += kSoftBlank;  // a bullet
      } else {
        words += static_cast<char>(glyph);
      }
      i = end;
      continue;
    }
    words += Cp437ToUtf8(glyph);
    ++i;
  }
  // Second pass: a wide gap (three blanks or more) between two phrases is a pause, narrower ones one blank.
  std::string spoken;
  std::size_t i = 0;
  while (i < words.size()) {
    if (words[i] != ' ' && words[i] != kSoftBlank) {
      spoken += words[i++];
      continue;
    }
    std::size_t end = i;
    std::size_t width = 0;
    for (; end < words.size() && (words[end] == ' ' || words[end] == kSoftBlank); ++end) {
      if (words[end] == ' ') ++width;
    }
    // No blank before a comma or a full stop that follows a word glyph ("esquerda, direita").
    if (!spoken.empty() && end < words.size() && !(width == 0 && (words[end] == ',' || words[end] == '.'))) {
      const char last = spoken.back();
      const bool ends_phrase = last == '.' || last == ':' || last == '?' || last == '!' || last == ',';
      spoken += (width >= 3 && !ends_phrase) ? ". " : " ";
    }
    i = end;
  }
  return spoken;
}

}  // namespace problemas
