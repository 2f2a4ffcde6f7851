// problemas_glyphs: writes the VGA font's 256 glyphs, rasterised and checked as the window does it, as a
// C++ source file defining BuiltInVgaFont() (src/platform/web/built_in_font.hpp).
// Usage: problemas_glyphs OUTPUT.cpp [FONT.ttf]

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/window/vga_font.hpp"

// Builds the whole source text in memory before touching the output, so a font that fails to load
// changes no file. Returns 2 for wrong arguments, 1 when the font or the output fails.
int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fputs("usage: problemas_glyphs OUTPUT.cpp [FONT.ttf]\n", stderr);
    return 2;
  }
  const std::string font_path = argc == 3 ? argv[2] : problemas::kVgaFontPath;
  std::string error;
  const std::optional<problemas::FontAtlas> atlas = problemas::LoadVgaFont(font_path, error);
  if (!atlas) {
    std::fprintf(stderr, "problemas_glyphs: %s\n", error.c_str());
    return 1;
  }
  std::string source =
      "// Made by problemas_glyphs from the IBM VGA 9x16 font of fonts-pc (VileR, int10h.org, CC BY-SA 4.0).\n"
      "// Bit (8 - x) of a row is the pixel at column x.\n"
      "#include \"platform/web/built_in_font.hpp\"\n\n"
      "namespace problemas {\n\n"
      "FontAtlas BuiltInVgaFont() {\n"
      "  static constexpr std::array<FontAtlas::GlyphRows, 256> kRows = {{\n";
  // The longest text put here is the row's end for a three-digit glyph, "},  // 255" and a
  // newline: 11 characters and the terminating zero.
  char number[16];
  for (int glyph = 0; glyph < 256; ++glyph) {
    source += "      {";
    for (int y = 0; y < problemas::kGlyphHeight; ++y) {
      // Nine columns need bits 8 to 0, hence three hex digits: the leftmost pixel alone is 0x100,
      // the rightmost 0x001.
      std::snprintf(number, sizeof number, "%s0x%03X", y == 0 ? "" : ", ",
                    static_cast<unsigned>(atlas->Row(static_cast<std::uint8_t>(glyph), y)));
      source += number;
    }
    std::snprintf(number, sizeof number, "},  // %d\n", glyph);
    source += number;
  }
  source += "  }};\n  return FontAtlas(kRows);\n}\n\n}  // namespace problemas\n";
  // Written beside the target and renamed after the block below has closed the stream, so a run
  // stopped midway leaves a .part file, not half a source under the real name.
  const std::string temporary = std::string(argv[1]) + ".part";
  {
    std::ofstream out(temporary, std::ios::binary);
    out << source;
    if (!out) {
      std::fprintf(stderr, "problemas_glyphs: cannot write %s\n", temporary.c_str());
      return 1;
    }
  }
  if (std::rename(temporary.c_str(), argv[1]) != 0) {
    std::fprintf(stderr, "problemas_glyphs: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
