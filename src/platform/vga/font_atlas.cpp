/*
 * Packs 256 rasterised glyphs into nine-bit rows, checking each glyph's size and then, row by row,
 * its pixels and its ninth column. The first failure stops the work with a message that names the
 * glyph.
 */
#include "platform/vga/font_atlas.hpp"

namespace problemas {

namespace {

std::string Hex(int glyph) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  return std::string("0x") + kDigits[(glyph >> 4) & 15] + kDigits[glyph & 15];
}

}  // namespace

std::optional<FontAtlas> FontAtlas::FromRaster(const std::array<RasterGlyph, 256>& glyphs, std::string& error) {
  std::array<GlyphRows, 256> rows{};
  for (int glyph = 0; glyph < 256; ++glyph) {
    const RasterGlyph& raster = glyphs[glyph];
    const std::string which = "glyph " + Hex(glyph);
    // The coverage count is tested with the sizes because the loops below index 144 entries
    // without a bounds check.
    if (raster.width != kGlyphWidth || raster.height != kGlyphHeight ||
        raster.coverage.size() != static_cast<std::size_t>(kGlyphWidth * kGlyphHeight)) {
      error =
          which + " is " + std::to_string(raster.width) + " x " + std::to_string(raster.height) + " pixels, not 9 x 16";
      return std::nullopt;
    }
    for (int y = 0; y < kGlyphHeight; ++y) {
      std::uint16_t bits = 0;
      for (int x = 0; x < kGlyphWidth; ++x) {
        const std::uint8_t coverage = raster.coverage[static_cast<std::size_t>(y * kGlyphWidth + x)];
        if (coverage != 0 && coverage != 255) {
          error = which + " has a partly covered pixel (anti-aliased, not a pixel font at 16 px)";
          return std::nullopt;
        }
        // Shifting left leaves column 0 in bit 8 and column 8 in bit 0, the order Pixel reads: a
        // row with only its leftmost pixel on is 0x100.
        bits = static_cast<std::uint16_t>((bits << 1) | (coverage == 255 ? 1 : 0));
      }
      const bool eighth = (bits >> 1) & 1;
      const bool ninth = bits & 1;
      // For 0xC4 a row must end in 00 or 11; for 0x41 it may end in 10 but not in 11.
      if (ExtendsToNinthColumn(static_cast<std::uint8_t>(glyph)) ? ninth != eighth : ninth) {
        error = which + (ExtendsToNinthColumn(static_cast<std::uint8_t>(glyph))
                             ? " does not repeat its eighth column in the ninth (a line-drawing glyph)"
                             : " draws in the ninth column, which the card leaves blank");
        return std::nullopt;
      }
      rows[glyph][y] = bits;
    }
  }
  return FontAtlas(rows);
}

}  // namespace problemas
