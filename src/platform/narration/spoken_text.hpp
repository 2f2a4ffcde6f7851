#pragma once
// The words of a row of the text screen: decoration dropped, glyphs that mean something as words, UTF-8.

#include <string>
#include <string_view>

namespace problemas {

// The row's CP437 glyphs as they are read: box drawing, blocks, shades and runs of repeated punctuation
// dropped; the arrows and the game's pieces as words; a wide gap between two phrases as ". "; no leading
// or trailing blanks. A row of nothing but decoration is empty.
std::string SpokenRow(std::string_view cp437_row);

// Whether the glyph is decoration only (box drawing, a block, a shade).
bool IsDecorationGlyph(unsigned char glyph);

}  // namespace problemas
