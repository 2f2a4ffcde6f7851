// The VGA picture on pixels: glyphs from the atlas, the sixteen colours, the ninth column, the cursor.

#include "platform/vga/vga_renderer.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/vga/font_atlas.hpp"

namespace problemas {
namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;

// Glyphs of the test's own, so that no installed font is needed: the blanks blank, the full block and ─ as
// the card draws them, every other glyph a scramble of its own in the first eight columns, which the
// line-drawing glyphs repeat in the ninth.
const FontAtlas& TestGlyphs() {
  static const FontAtlas atlas([] {
    std::array<FontAtlas::GlyphRows, 256> rows{};
    for (int glyph = 0; glyph < 256; ++glyph) {
      for (int y = 0; y < kGlyphHeight; ++y) {
        const std::uint32_t mixed = static_cast<std::uint32_t>(glyph * kGlyphHeight + y + 1) * 2654435761u;
        std::uint16_t bits = static_cast<std::uint16_t>((mixed >> 20) & 0x1FE);
        if (ExtendsToNinthColumn(static_cast<std::uint8_t>(glyph)) && (bits & 2) != 0) bits |= 1;
        rows[glyph][y] = bits;
      }
    }
    rows[0].fill(0);
    rows[' '].fill(0);
    rows[0xFF].fill(0);
    rows[0xDB].fill(0x1FF);
    rows[0xC4].fill(0);
    rows[0xC4][7] = 0x1FF;
    return rows;
  }());
  return atlas;
}

constexpr BlinkPhase kCursorShown{true, true};
constexpr BlinkPhase kCursorHidden{false, true};

// The 9 x 16 pixels of a 0-based cell, as '#' for the colour `on` and '.' for `off`; any other colour is '?'.
std::string CellPicture(const Frame& frame, int row, int column, Rgb on, Rgb off) {
  std::string picture;
  for (int y = 0; y < kGlyphHeight; ++y) {
    for (int x = 0; x < kGlyphWidth; ++x) {
      const Rgb pixel = frame.At(column * kGlyphWidth + x, row * kGlyphHeight + y);
      picture += pixel == on ? '#' : pixel == off ? '.' : '?';
    }
    picture += '\n';
  }
  return picture;
}

std::string AtlasPicture(const FontAtlas& atlas, std::uint8_t glyph) {
  std::string picture;
  for (int y = 0; y < kGlyphHeight; ++y) {
    for (int x = 0; x < kGlyphWidth; ++x) picture += atlas.Pixel(glyph, x, y) ? '#' : '.';
    picture += '\n';
  }
  return picture;
}

TextScreen ScreenWith(int row, int column, std::uint8_t glyph, std::uint8_t attribute) {
  TextScreen screen;
  screen.MoveCursor(row, column);
  screen.SetAttribute(attribute);
  screen.Write(glyph);
  screen.MoveCursor(0, 0);
  return screen;
}

TEST(VgaRenderer, EveryColourOfTheAttributeIsTheCardsOwn) {
  // Brown is the card's AA5500, not the dark yellow of a plain RGBI palette.
  EXPECT_EQ(kVgaPalette[6], 0xAA5500u);
  const FontAtlas solid([] {
    std::array<FontAtlas::GlyphRows, 256> rows{};
    rows[0xDB].fill(0x1FF);  // the full block
    return rows;
  }());
  struct ColourCase {
    int colour;
    Rgb rgb;
  };
  const ColourCase cases[] = {{0, 0x000000},  {1, 0x0000AA},  {2, 0x00AA00},  {3, 0x00AAAA},
                              {4, 0xAA0000},  {5, 0xAA00AA},  {6, 0xAA5500},  {7, 0xAAAAAA},
                              {8, 0x555555},  {9, 0x5555FF},  {10, 0x55FF55}, {11, 0x55FFFF},
                              {12, 0xFF5555}, {13, 0xFF55FF}, {14, 0xFFFF55}, {15, 0xFFFFFF}};
  for (const ColourCase& c : cases) {
    const Frame on = RenderScreen(solid, ScreenWith(5, 5, 0xDB, Attribute::Make(c.colour, 0)), kCursorHidden);
    EXPECT_EQ(on.At(5 * 9 + 4, 5 * 16 + 8), c.rgb) << "foreground " << c.colour;
    if (c.colour < 8) {
      const Frame off = RenderScreen(solid, ScreenWith(5, 5, ' ', Attribute::Make(15, c.colour)), kCursorHidden);
      EXPECT_EQ(off.At(5 * 9 + 4, 5 * 16 + 8), c.rgb) << "background " << c.colour;
    }
  }
}

TEST(VgaRenderer, GlyphsComeFromTheAtlasInTheirCellsColours) {
  const FontAtlas& font = TestGlyphs();
  struct GlyphCase {
    std::uint8_t glyph;
    int row;
    int column;
    int foreground;
    int background;
  };
  const GlyphCase cases[] = {
      {'A', 0, 0, 15, 1}, {'g', 24, 78, 6, 0}, {0xC4, 12, 40, 2, 1}, {0xB1, 3, 70, 14, 4}, {0x10, 20, 1, 7, 0},
  };
  for (const GlyphCase& c : cases) {
    const TextScreen screen = ScreenWith(c.row, c.column, c.glyph, Attribute::Make(c.foreground, c.background));
    const Frame frame = RenderScreen(font, screen, kCursorHidden);
    EXPECT_EQ(CellPicture(frame, c.row, c.column, kVgaPalette[c.foreground], kVgaPalette[c.background]),
              AtlasPicture(font, c.glyph))
        << "glyph " << int{c.glyph};
  }
  // The neighbours stay blank in the resting attribute.
  const Frame frame = RenderScreen(font, ScreenWith(3, 3, 'A', Attribute::Make(15, 1)), kCursorHidden);
  EXPECT_EQ(CellPicture(frame, 3, 4, kVgaPalette[7], kVgaPalette[0]), AtlasPicture(font, ' '));
}

TEST(VgaRenderer, LineGlyphsRunUnbrokenThroughTheNinthColumnIntoTheirNeighbours) {
  const FontAtlas& font = TestGlyphs();
  // ─ is one unbroken line across neighbouring cells.
  TextScreen screen;
  screen.SetAttribute(Attribute::Make(7, 0));
  screen.MoveCursor(2, 0);
  for (int i = 0; i < 3; ++i) screen.Write(0xC4);
  const Frame frame = RenderScreen(font, screen, kCursorHidden);
  for (int x = 0; x < 27; ++x) EXPECT_EQ(frame.At(x, 2 * 16 + 7), kVgaPalette[7]) << "x " << x;
}

TEST(VgaRenderer, CursorIsScanLines13And14InTheForegroundOfItsCell) {
  const FontAtlas& font = TestGlyphs();
  struct CursorCase {
    std::uint8_t glyph;
    int foreground;
    int background;
  };
  const CursorCase cases[] = {{' ', 14, 4}, {'_', 2, 0}, {'A', 15, 1}, {0xDB, 6, 3}};
  for (const CursorCase& c : cases) {
    TextScreen screen = ScreenWith(7, 30, c.glyph, Attribute::Make(c.foreground, c.background));
    screen.MoveCursor(7, 30);
    const Rgb on = kVgaPalette[c.foreground];
    const Rgb off = kVgaPalette[c.background];
    std::string expected = AtlasPicture(font, c.glyph);
    for (int line = kCursorFirstLine; line <= kCursorLastLine; ++line) expected.replace(line * 10, 9, "#########");
    EXPECT_EQ(CellPicture(RenderScreen(font, screen, kCursorShown), 7, 30, on, off), expected) << int{c.glyph};
    // Hidden, the cell is the glyph alone.
    EXPECT_EQ(CellPicture(RenderScreen(font, screen, kCursorHidden), 7, 30, on, off), AtlasPicture(font, c.glyph));
  }
  // Only the cursor's cell carries it.
  TextScreen screen;
  screen.MoveCursor(7, 30);
  const Frame frame = RenderScreen(font, screen, kCursorShown);
  EXPECT_EQ(CellPicture(frame, 7, 31, kVgaPalette[7], kVgaPalette[0]), AtlasPicture(font, ' '));
  EXPECT_EQ(CellPicture(frame, 8, 30, kVgaPalette[7], kVgaPalette[0]), AtlasPicture(font, ' '));
}

TEST(VgaRenderer, CursorBlinksEightFramesOnAndEightOffAt70Hz) {
  struct PhaseCase {
    nanoseconds at;
    bool cursor_shown;
    bool text_shown;
  };
  // A frame is 1/70 s; the cursor changes every 8 frames (114.29 ms), blinking text every 16.
  const PhaseCase cases[] = {
      {milliseconds(0), true, true},     {milliseconds(114), true, true},  {milliseconds(115), false, true},
      {milliseconds(228), false, true},  {milliseconds(229), true, false}, {milliseconds(342), true, false},
      {milliseconds(343), false, false}, {milliseconds(458), true, true},  {milliseconds(2286), true, true},
  };
  for (const PhaseCase& c : cases) {
    EXPECT_EQ(BlinkPhaseAt(c.at), (BlinkPhase{c.cursor_shown, c.text_shown})) << c.at.count() << " ns";
  }
  // The edges: exactly 8/70 s apart, the phase changing at each and not before.
  nanoseconds at{0};
  for (int edge = 1; edge <= 20; ++edge) {
    const nanoseconds next = NextBlinkEdge(at);
    EXPECT_EQ(next.count(), (edge * 8'000'000'000LL + 69) / 70) << "edge " << edge;
    EXPECT_NE(BlinkPhaseAt(next).cursor_shown, BlinkPhaseAt(next - nanoseconds(1)).cursor_shown);
    at = next;
  }
  // A whole cycle is 16 frames, 228.571 ms.
  EXPECT_NEAR(static_cast<double>((NextBlinkEdge(milliseconds(229)) - NextBlinkEdge(milliseconds(0))).count()),
              16e9 / 70, 1.0);
}

TEST(VgaRenderer, BlinkingTextHidesWithTheTextPhaseOnly) {
  const FontAtlas& font = TestGlyphs();
  TextScreen screen = ScreenWith(1, 1, 'X', static_cast<std::uint8_t>(Attribute::Make(12, 2) | Attribute::kBlink));
  const Rgb on = kVgaPalette[12];
  const Rgb off = kVgaPalette[2];
  EXPECT_EQ(CellPicture(RenderScreen(font, screen, {false, true}), 1, 1, on, off), AtlasPicture(font, 'X'));
  EXPECT_EQ(CellPicture(RenderScreen(font, screen, {false, false}), 1, 1, on, off), AtlasPicture(font, ' '));
}

TEST(VgaRenderer, DrawingCellByCellGivesTheWholePicture) {
  const FontAtlas& font = TestGlyphs();
  TextScreen screen;
  for (int i = 0; i < 2000; ++i) {
    screen.SetAttribute(static_cast<std::uint8_t>(i * 37));
    screen.Write(static_cast<std::uint8_t>(i * 7));
  }
  screen.MoveCursor(24, 12);
  const Frame whole = RenderScreen(font, screen, kCursorShown);
  Frame cells;
  for (int row = 0; row < 25; ++row) {
    for (int column = 0; column < 80; ++column) {
      DrawCell(font, cells, row, column, screen.At(row, column), row == 24 && column == 12, kCursorShown);
    }
  }
  EXPECT_TRUE(whole == cells);
}

}  // namespace
}  // namespace problemas
