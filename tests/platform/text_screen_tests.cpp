/*
 * Pins down how an 80 by 25 character screen wraps, scrolls, clears and refuses positions, and how
 * code page 437 bytes map to Unicode and back. Each screen test builds its own TextScreen, which
 * starts with the cursor at the top left corner. Rows and columns count from 0 in the code but
 * from 1 in some test names, so column 80 of row 24 is (23, 79).
 */
#include <gtest/gtest.h>

#include "platform/cp437.hpp"
#include "platform/text_screen.hpp"

namespace problemas {
namespace {

TEST(TextScreen, WritingAtColumn80OfRow24MovesToRow25WithoutScrolling) {
  TextScreen screen;
  screen.MoveCursor(0, 0);
  // The T is a marker: had the later write scrolled the screen, it would be gone from the top row.
  screen.Write('T');
  screen.MoveCursor(23, 79);
  screen.Write('A');
  EXPECT_EQ(screen.CursorRow(), 24);
  EXPECT_EQ(screen.CursorColumn(), 0);
  EXPECT_EQ(screen.At(0, 0).glyph, 'T');
  EXPECT_EQ(screen.At(23, 79).glyph, 'A');
}

TEST(TextScreen, WritingAtColumn80OfRow25ScrollsOneRow) {
  TextScreen screen;
  screen.Write('T');
  screen.MoveCursor(24, 79);
  // Set before the write that scrolls, because the new row takes the attribute current at that
  // moment.
  screen.SetAttribute(Attribute::Make(2, 1));
  screen.Write('Z');
  EXPECT_EQ(screen.CursorRow(), 24);
  EXPECT_EQ(screen.CursorColumn(), 0);
  EXPECT_EQ(screen.At(23, 79).glyph, 'Z');
  EXPECT_EQ(screen.At(0, 0).glyph, ' ');  // the top row scrolled away
  // The new bottom row is blank in the current attribute, both colours.
  for (int column = 0; column < TextScreen::kColumns; ++column) {
    EXPECT_EQ(screen.At(24, column), (Cell{' ', Attribute::Make(2, 1)}));
  }
}

TEST(TextScreen, LineBreakScrollsOnlyOnTheBottomRow) {
  TextScreen screen;
  screen.MoveCursor(22, 5);
  screen.Write('a');
  screen.LineBreak();
  EXPECT_EQ(screen.CursorRow(), 23);
  EXPECT_EQ(screen.CursorColumn(), 0);
  screen.LineBreak();
  screen.LineBreak();  // on the bottom row: scrolls
  EXPECT_EQ(screen.CursorRow(), 24);
  // The three breaks go from row 22 to 23, to 24, then scroll once, which lifts the a from row 22
  // to 21.
  EXPECT_EQ(screen.At(21, 5).glyph, 'a');
}

TEST(TextScreen, WrapAfterColumn80GoesToTheNextRow) {
  TextScreen screen;
  screen.MoveCursor(3, 78);
  screen.Write('x');
  screen.Write('y');
  screen.Write('z');
  EXPECT_EQ(screen.At(3, 79).glyph, 'y');
  EXPECT_EQ(screen.At(4, 0).glyph, 'z');
  EXPECT_EQ(screen.CursorRow(), 4);
  EXPECT_EQ(screen.CursorColumn(), 1);
}

TEST(TextScreen, PositionsOffTheScreenLeaveTheCursor) {
  TextScreen screen;
  screen.MoveCursor(10, 10);
  screen.MoveCursor(24, 79);
  screen.MoveCursor(10, 10);
  EXPECT_EQ(screen.OffScreenMoves(), 0u);
  // A pair with one good coordinate, such as {0, 80}, must not move the cursor even in part.
  for (auto [row, column] : {std::pair{-1, 0}, {25, 0}, {0, 80}, {0, -1}, {100, 100}}) {
    screen.MoveCursor(row, column);
    EXPECT_EQ(screen.CursorRow(), 10);
    EXPECT_EQ(screen.CursorColumn(), 10);
  }
  EXPECT_EQ(screen.OffScreenMoves(), 5u);
}

TEST(TextScreen, ClearUsesTheCurrentAttributeAndHomesTheCursor) {
  TextScreen screen;
  screen.MoveCursor(5, 5);
  screen.SetAttribute(Attribute::Make(7, 4));
  screen.Clear();
  EXPECT_EQ(screen.CursorRow(), 0);
  EXPECT_EQ(screen.CursorColumn(), 0);
  EXPECT_EQ(screen.At(24, 79), (Cell{' ', Attribute::Make(7, 4)}));
}

TEST(TextScreen, StartsYellowOnBlackAndEveryByteIsAGlyph) {
  TextScreen screen;
  EXPECT_EQ(screen.CurrentAttribute(), Attribute::Make(14, 0));
  for (int byte : {0, 10, 13, 16, 17, 30, 31, 219, 255}) screen.Write(static_cast<std::uint8_t>(byte));
  EXPECT_EQ(screen.At(0, 1).glyph, 10);  // a line feed byte is a glyph, not a line break
  EXPECT_EQ(screen.At(0, 2).glyph, 13);
  EXPECT_EQ(screen.CursorColumn(), 9);
}

TEST(Cp437, LiteralConvertsAccentsAndBoxCharacters) {
  // The expected literal is split after \x87 because a hex escape takes in every hex digit that
  // follows, and the a would join it.
  EXPECT_EQ("peças à têm"_cp437,
            "pe\x87"
            "as \x85 t\x88m");
  EXPECT_EQ("◄,►,▲,▼"_cp437, "\x11,\x10,\x1e,\x1f");
  EXPECT_EQ("▓█│┌─┐└┘"_cp437, "\xb2\xdb\xb3\xda\xc4\xbf\xc0\xd9");
}

TEST(Cp437, TableRoundTripsEveryGlyphAboveTheControlBytes) {
  // The counter is an int so that it can reach 256 and end the loop; a byte would wrap to 0.
  for (int byte = 0x20; byte < 256; ++byte) {
    const auto back = UnicodeToCp437(kCp437ToUnicode[byte]);
    ASSERT_TRUE(back.has_value()) << byte;
    EXPECT_EQ(*back, byte);
  }
  EXPECT_FALSE(UnicodeToCp437(U'€').has_value());
  EXPECT_EQ(Cp437ToUtf8(0xB2), "▓");
  EXPECT_EQ(Cp437ToUtf8(16), "►");
}

}  // namespace
}  // namespace problemas
