// The window's font: the installed VGA font becomes the card's cell, other fonts are refused.

#include "platform/window/vga_font.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/vga/font_atlas.hpp"

namespace problemas {
namespace {

TEST(VgaFont, TheInstalledFontIsTheCardsCellAndOthersAreRefused) {
  std::string error;
  if (std::filesystem::exists(kVgaFontPath)) {
    const std::optional<FontAtlas> atlas = LoadVgaFont(kVgaFontPath, error);
    ASSERT_TRUE(atlas) << error;
    // A few glyphs as the card draws them: the full block is every pixel, ─ the eighth line across.
    for (int y = 0; y < kGlyphHeight; ++y) EXPECT_EQ(atlas->Row(0xDB, y), 0x1FF);
    EXPECT_EQ(atlas->Row(0xC4, 7), 0x1FF);
    EXPECT_EQ(atlas->Row(' ', 7), 0);
  }
  EXPECT_FALSE(LoadVgaFont("/nonexistent/font.ttf", error));
  EXPECT_NE(error.find("cannot open the font /nonexistent/font.ttf"), std::string::npos) << error;
  // The 8-dot variant of the same font: its cells are 8 wide.
  const std::string eight_dots = "/usr/share/fonts/pc/Px_IBM_VGA8.ttf";
  if (std::filesystem::exists(eight_dots)) {
    EXPECT_FALSE(LoadVgaFont(eight_dots, error));
    EXPECT_NE(error.find("not 9 x 16"), std::string::npos) << error;
  }
  // An outline font is anti-aliased at 16 pixels, and wider.
  const std::string outline = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
  if (std::filesystem::exists(outline)) {
    EXPECT_FALSE(LoadVgaFont(outline, error));
    EXPECT_NE(error.find("cannot be the VGA's 9 x 16 cell"), std::string::npos) << error;
  }
}

TEST(VgaFont, LineGlyphsOfTheInstalledFontReachTheNinthColumnAndLettersLeaveItBlank) {
  std::string error;
  const std::optional<FontAtlas> atlas = LoadVgaFont(kVgaFontPath, error);
  if (!atlas) GTEST_SKIP() << error;
  struct NinthCase {
    std::uint8_t glyph;
    int scan_line;
    bool ninth_on;
  };
  const NinthCase cases[] = {
      {0xC4, 7, true},                    // ─ on its middle line
      {0xCD, 5, true},                    // ═, both lines
      {0xCD, 7, true},  {0xDB, 0, true},  // █, every line
      {0xDB, 15, true}, {0xDF, 3, true},  // ▀
      {0xD9, 7, false},  // ┘ ends in the middle of the cell: its eighth column is blank, so is the ninth
      {'H', 6, false},   // a letter's bar stops at the eighth column
      {'M', 3, false},  {0xB2, 0, false},  // ▓ is not in the line range
  };
  for (const NinthCase& c : cases) {
    EXPECT_EQ(atlas->Pixel(c.glyph, kGlyphWidth - 1, c.scan_line), c.ninth_on)
        << "glyph " << int{c.glyph} << " line " << c.scan_line;
  }
}

}  // namespace
}  // namespace problemas
