// The picture kept up with the screen: after any change it equals the whole new picture, and it says
// exactly where it drew.

#include "platform/vga/frame_update.hpp"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace problemas {
namespace {

// Every glyph its own pattern, so that a cell left undrawn or drawn with the wrong glyph shows.
FontAtlas PatternedAtlas() {
  std::array<FontAtlas::GlyphRows, 256> rows{};
  for (int glyph = 0; glyph < 256; ++glyph) {
    for (int line = 0; line < kGlyphHeight; ++line) {
      rows[static_cast<std::size_t>(glyph)][static_cast<std::size_t>(line)] =
          static_cast<std::uint16_t>((glyph * 37 + line * 11) & 0x1FF);
    }
  }
  return FontAtlas(rows);
}

void WriteAt(TextScreen& screen, int row, int column, std::uint8_t glyph, std::uint8_t attribute) {
  screen.MoveCursor(row, column);
  screen.SetAttribute(attribute);
  screen.Write(glyph);
}

TEST(FrameUpdate, EveryUpdateGivesTheWholeNewPictureAndNamesWhereItDrew) {
  const FontAtlas atlas = PatternedAtlas();
  const BlinkPhase shown{true, true};
  FrameUpdate update;
  Frame frame;
  TextScreen screen;
  WriteAt(screen, 3, 10, 'A', Attribute::Make(14, 1));

  const ChangedCells first = update.Update(atlas, screen, shown, frame);
  EXPECT_EQ(frame, RenderScreen(atlas, screen, shown));
  EXPECT_EQ(first.RowRuns(), (std::vector<PixelRect>{{0, 0, 720, 400}}));

  // A letter at the top, the cursor moved from after the first letter to the bottom: a small rect for
  // each, not one spanning the screen.
  WriteAt(screen, 0, 5, 'B', Attribute::Make(4, 0));
  screen.MoveCursor(24, 70);
  const ChangedCells second = update.Update(atlas, screen, shown, frame);
  EXPECT_EQ(frame, RenderScreen(atlas, screen, shown));
  EXPECT_EQ(second.RowRuns(),
            (std::vector<PixelRect>{{5 * 9, 0, 9, 16}, {11 * 9, 3 * 16, 9, 16}, {70 * 9, 24 * 16, 9, 16}}));
  EXPECT_EQ(second.Bounds(), (PixelRect{5 * 9, 0, 66 * 9, 25 * 16}));

  // Nothing changed: nothing drawn.
  const ChangedCells none = update.Update(atlas, screen, shown, frame);
  EXPECT_TRUE(none.RowRuns().empty());
  EXPECT_EQ(none.Bounds(), std::nullopt);
}

TEST(FrameUpdate, ABlinkPhaseRedrawsOnlyBlinkingTextAndTheCursor) {
  const FontAtlas atlas = PatternedAtlas();
  FrameUpdate update;
  Frame frame;
  TextScreen screen;
  WriteAt(screen, 10, 20, 'X', static_cast<std::uint8_t>(Attribute::Make(15, 2) | Attribute::kBlink));
  WriteAt(screen, 12, 0, 'Y', Attribute::Make(7, 0));
  screen.MoveCursor(20, 40);
  update.Update(atlas, screen, BlinkPhase{true, true}, frame);

  const BlinkPhase hidden{false, false};
  const ChangedCells blink = update.Update(atlas, screen, hidden, frame);
  EXPECT_EQ(frame, RenderScreen(atlas, screen, hidden));
  EXPECT_EQ(blink.RowRuns(), (std::vector<PixelRect>{{20 * 9, 10 * 16, 9, 16}, {40 * 9, 20 * 16, 9, 16}}));

  // The cursor alone, then the text alone: added up, the rect around both, as round the blink's cycle.
  ChangedCells cycle = update.Update(atlas, screen, BlinkPhase{true, false}, frame);
  EXPECT_EQ(cycle.RowRuns(), (std::vector<PixelRect>{{40 * 9, 20 * 16, 9, 16}}));
  cycle.Add(update.Update(atlas, screen, BlinkPhase{true, true}, frame));
  cycle.Add(ChangedCells{});
  EXPECT_EQ(cycle.Bounds(), (PixelRect{20 * 9, 10 * 16, 21 * 9, 11 * 16}));
}

}  // namespace
}  // namespace problemas
