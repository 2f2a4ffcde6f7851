// The atlas takes only a font that rasterises as the card's 9 x 16 cell.

#include "platform/vga/font_atlas.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace problemas {
namespace {

// 256 glyphs that pass: blank, except a letter-like stroke in 'A' and ─ reaching the ninth column.
std::array<RasterGlyph, 256> GoodRaster() {
  std::array<RasterGlyph, 256> glyphs;
  for (RasterGlyph& glyph : glyphs) {
    glyph.width = kGlyphWidth;
    glyph.height = kGlyphHeight;
    glyph.coverage.assign(kGlyphWidth * kGlyphHeight, 0);
  }
  // Coverage runs row by row, so pixel (x, y) sits at y * 9 + x. This stroke fills columns 0 to 7
  // of row 5 and leaves column 8 blank, as a letter must.
  for (int x = 0; x < 8; ++x) glyphs['A'].coverage[5 * kGlyphWidth + x] = 255;
  for (int x = 0; x < 9; ++x) glyphs[0xC4].coverage[7 * kGlyphWidth + x] = 255;
  return glyphs;
}

TEST(FontAtlas, TakesARasterThatIsTheCardsCell) {
  std::string error;
  const std::optional<FontAtlas> atlas = FontAtlas::FromRaster(GoodRaster(), error);
  // Stops the test here on a refusal, since the checks below dereference the optional.
  ASSERT_TRUE(atlas) << error;
  // The leftmost pixel is the highest of nine bits: columns 0 to 7 give 0x1FE, and column 8 adds
  // bit 0 to make 0x1FF.
  EXPECT_EQ(atlas->Row('A', 5), 0x1FE);
  EXPECT_EQ(atlas->Row(0xC4, 7), 0x1FF);
  EXPECT_TRUE(atlas->Pixel(0xC4, 8, 7));
  EXPECT_FALSE(atlas->Pixel('A', 8, 5));
}

TEST(FontAtlas, RefusesWhatTheCardCouldNotShow) {
  struct Refusal {
    const char* name;
    std::function<void(std::array<RasterGlyph, 256>&)> spoil;
    const char* says;
  };
  // Resized glyphs keep coverage at width * height, so only the size is wrong. Index 40 is row 4,
  // column 4.
  const Refusal refusals[] = {
      {"an 8-pixel glyph", [](auto& g) { g[0xFE].width = 8, g[0xFE].coverage.resize(8 * 16); }, "glyph 0xFE is 8 x 16"},
      {"a taller glyph", [](auto& g) { g['x'].height = 19, g['x'].coverage.resize(9 * 19); }, "not 9 x 16"},
      {"an anti-aliased pixel", [](auto& g) { g['e'].coverage[40] = 128; }, "partly covered"},
      {"a line glyph cut at column 8", [](auto& g) { g[0xC4].coverage[7 * 9 + 8] = 0; }, "eighth column in the ninth"},
      {"a letter in the ninth column", [](auto& g) { g['A'].coverage[5 * 9 + 8] = 255; }, "leaves blank"},
  };
  for (const Refusal& refusal : refusals) {
    // A fresh raster each time keeps one spoiled glyph from causing the next refusal.
    auto glyphs = GoodRaster();
    refusal.spoil(glyphs);
    std::string error;
    EXPECT_FALSE(FontAtlas::FromRaster(glyphs, error)) << refusal.name;
    // Matching the message shows that the intended rule refused the font, not another one.
    EXPECT_NE(error.find(refusal.says), std::string::npos) << refusal.name << ": " << error;
  }
}

}  // namespace
}  // namespace problemas
