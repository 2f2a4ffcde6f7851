#pragma once
// The 256 glyphs of the VGA's 9 x 16 character cell, every pixel on or off, and the checks that a
// rasterised font has to pass to become one.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace problemas {

inline constexpr int kGlyphWidth = 9;
inline constexpr int kGlyphHeight = 16;

// A glyph as a font library drew it: coverage 0..255 per pixel, row by row.
struct RasterGlyph {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> coverage;
};

class FontAtlas {
 public:
  // Bit (8 - x) of Row(glyph, y) is the pixel at column x (0..8) of scan line y (0..15).
  using GlyphRows = std::array<std::uint16_t, kGlyphHeight>;

  // The atlas of 256 rasterised glyphs, in CP437 order; nullopt, with the reason, unless every glyph is
  // exactly 9 x 16 with every pixel fully on or off, the line-drawing glyphs (192..223) repeat their
  // eighth column in the ninth as the card does, and every other glyph leaves the ninth column blank.
  static std::optional<FontAtlas> FromRaster(const std::array<RasterGlyph, 256>& glyphs, std::string& error);
  // An atlas of the given rows, unchecked: tests draw with glyphs of their own.
  explicit FontAtlas(const std::array<GlyphRows, 256>& rows) : rows_(rows) {}

  std::uint16_t Row(std::uint8_t glyph, int scan_line) const { return rows_[glyph][scan_line]; }
  bool Pixel(std::uint8_t glyph, int x, int y) const { return (Row(glyph, y) >> (kGlyphWidth - 1 - x)) & 1; }

 private:
  std::array<GlyphRows, 256> rows_;
};

// The line-drawing range, whose glyphs the card extends into the ninth column.
constexpr bool ExtendsToNinthColumn(std::uint8_t glyph) { return glyph >= 0xC0 && glyph <= 0xDF; }

}  // namespace problemas
