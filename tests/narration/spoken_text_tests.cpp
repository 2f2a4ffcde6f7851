// A row's words as they are read: decoration dropped, the glyphs that mean something as words.

#include "platform/narration/spoken_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "narration/narration_fixture.hpp"
#include "platform/cp437.hpp"

namespace problemas::testing {
namespace {

// A row is judged by the whole string SpokenRow returns, so trimming, dropped glyphs and word
// replacement are checked together.
TEST(SpokenRowTest, DropsDecorationAndSaysWhatGlyphsMean) {
  struct Case {
    std::string_view row;  // CP437
    std::string_view spoken;
  };
  // The width of a gap matters: the two spaces in "movimento  actual" shrink to one, while the
  // wide gap after "96.01" becomes a full stop and a space. A lone "#" after a word survives,
  // though a run of them is dropped.
  const Case cases[] = {
      {"", ""},
      {"                                        ", ""},
      {"▓▓▓▓▓▓▓▓▓▓  ░░▒▒  █▄▀  ┌──┐ ║╔═╗"_cp437, ""},
      {"     > CAVALOS          ", "CAVALOS"},
      {"#######*****===-- PARABENS! --===*****#######", "PARABENS!"},
      {"###**=-- DEMASIADAS RAINHAS --=**###", "DEMASIADAS RAINHAS"},
      {"     Parabens!! #", "Parabens! #"},
      {"MOVER DE...  [1..9]   ", "MOVER DE 1 a 9"},
      {"DE 1 PARA...  [6,8]     ", "DE 1 PARA 6,8"},
      {"   1,2,3 - COLOCAR/RETIRAR    SPACE - ATRAVESSAR", "1,2,3 - COLOCAR/RETIRAR. SPACE - ATRAVESSAR"},
      {"   ◄,►,▲,▼ - SELECCIONAR"_cp437, "esquerda, direita, cima, baixo - SELECCIONAR"},
      {"↑ ↓ → ←"_cp437, "cima baixo direita esquerda"},
      {"   ▓▓\\\\\\///▓▓      ▓▓ \\\\// ▓▓           movimentos minimos: 16"_cp437, "movimentos minimos: 16"},
      {"movimento  actual : 0", "movimento actual : 0"},
      {"VER. 96.01           QUERES SOM?  (S/N) ", "VER. 96.01. QUERES SOM? (S/N)"},
      {"têm que resolver"_cp437, "têm que resolver"},
      {"trabalho nao e' brincadeira.", "trabalho nao e' brincadeira."},
  };
  // The row is streamed so that a failure names the case.
  for (const Case& c : cases) EXPECT_EQ(SpokenRow(c.row), c.spoken) << c.row;
}

TEST(SpokenRowTest, InEnglishTheGlyphsWordsAndARangeAreEnglish) {
  // A named object, so it lives until the test ends; an unnamed temporary would be destroyed
  // before the first row is read.
  const InEnglish english;
  EXPECT_EQ(SpokenRow("   ◄,►,▲,▼ - SELECT"_cp437), "left, right, up, down - SELECT");
  EXPECT_EQ(SpokenRow("↑ ↓ → ←"_cp437), "up down right left");
  EXPECT_EQ(SpokenRow("MOVE FROM...  [1..9]   "), "MOVE FROM 1 to 9");
}

TEST(SpokenRowTest, EveryBoxBlockAndShadeGlyphIsDecoration) {
  for (int glyph = 0; glyph < 256; ++glyph) {
    // Three in a row, so the glyph stands as a run with nothing else to read.
    const std::string spoken = SpokenRow(std::string(3, static_cast<char>(glyph)));
    const std::string utf8 = Cp437ToUtf8(static_cast<std::uint8_t>(glyph));
    std::size_t at = 0;
    // A glyph that does not decode becomes 0 and so counts as no drawing.
    const char32_t code_point = DecodeUtf8(utf8, at).value_or(0);
    const bool drawing = code_point >= 0x2500 && code_point <= 0x259F;  // box drawing, blocks, shades
    // Checked one way only: other glyphs, such as the space, may come out empty too.
    if (drawing) {
      EXPECT_EQ(spoken, "") << glyph;
    }
    // 0xFE and 0xFF are the small square and the no-break space, whose code points lie outside the
    // range above, so they are named apart.
    EXPECT_EQ(IsDecorationGlyph(static_cast<unsigned char>(glyph)), drawing || glyph == 0xFE || glyph == 0xFF) << glyph;
  }
}

}  // namespace
}  // namespace problemas::testing
