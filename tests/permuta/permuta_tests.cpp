// Permuta played the way a player plays it, and its pair rules on their own.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "headless_fixture.hpp"
#include "permuta/permuta_play.hpp"
#include "platform/translation.hpp"
#include "problems/permuta/permuta.hpp"
#include "problems/permuta/permuta_board.hpp"
#include "program/main_program.hpp"

namespace problemas::testing {
namespace {

// The full block of code page 437, which fills a held block's cells.
constexpr std::uint8_t kSolid = 219;

// The screen rectangle of a block: its left column and top row.
int LeftColumn(int place) { return 2 * place + 12; }
// A row of places is four screen rows high: the lifted row 1 fills screen rows 9 to 12 and the
// floor, row 2, fills 13 to 16.
int TopRow(int row) { return 4 * row + 5; }

// Plays a whole script first and looks back afterwards: the screen is copied at the reads, and a
// mark taken while scripting finds the copy that belongs to a key. Tests therefore script, take
// marks, play, and only then call ScreenBefore.
class PermutaTest : public HeadlessTest {
 protected:
  PermutaTest() {
    // A copy, not a reference, because hw.screen goes on changing as the play continues.
    hw.keys.before_read = [this] { screens_at_read_.push_back(hw.screen); };
  }

  // The index of the next key to be scripted: ScreenBefore(mark) is the screen the player saw as that key
  // was read.
  std::size_t Mark() const { return hw.keys.Pending(); }
  // at() throws when the play never reached that read, so a script that ends early fails instead
  // of reading past the copies. The reference holds only while no further copy is added, that is,
  // once the play is over.
  const TextScreen& ScreenBefore(std::size_t mark) const { return screens_at_read_.at(mark); }

  // For scripts that leave Permuta waiting for a key: the play ends when the scripted keys do, and
  // hw.screen keeps what was shown at that last wait.
  void PlayPermuta() {
    PlayUntilKeysRunOut([&] { RunPermuta(pc); });
  }
  // The page's key, the first pair lifted and put straight back (a lowering that gains nothing), the
  // shortest solution, and the key of the verdict that follows: the mark of that key.
  std::size_t ScriptTenLowerings(bool letters) {
    // One MoveScript serves the whole sequence, since it alone remembers the cursor: after the
    // wasted lowering it stands on 5, and the solution's first steps are counted from there.
    MoveScript script(hw.keys, letters);
    hw.keys.Type("k");
    script.TravelTo(5);
    script.Space();
    script.Up();
    // Down without any sideways step still counts as a lowering, so the nine that follow end on
    // 10.
    script.Down();
    script.Space();
    script.PlayAll(kNineLoweringSolution);
    // Taken before the key is typed, so that it points at that key and not at the one after.
    const std::size_t banner = Mark();
    hw.keys.Type("k");
    return banner;
  }

  // Compares what the cells hold, not where the text cursor stands; a test that cares about the
  // cursor checks it separately.
  static bool SameCells(const TextScreen& a, const TextScreen& b) {
    for (int row = 0; row < TextScreen::kRows; ++row) {
      for (int column = 0; column < TextScreen::kColumns; ++column) {
        if (!(a.At(row, column) == b.At(row, column))) return false;
      }
    }
    return true;
  }
  // Every cell of a block's rectangle is the solid glyph in green.
  static bool IsSolidBlock(const TextScreen& screen, int row, int place, int width) {
    // A block is four screen rows high, whatever its size. The width is in columns: 4 for a big
    // block, 2 for a small one.
    for (int r = TopRow(row); r < TopRow(row) + 4; ++r) {
      for (int c = LeftColumn(place); c < LeftColumn(place) + width; ++c) {
        const Cell& cell = screen.At(r, c);
        if (cell.glyph != kSolid || Attribute::Foreground(cell.attribute) != colour::kGreen) return false;
      }
    }
    return true;
  }
  // The blue outline of a block as the rows of its rectangle.
  static std::vector<std::string> OutlineRows(const TextScreen& screen, int row, int place, int width) {
    std::vector<std::string> rows;
    for (int r = TopRow(row); r < TopRow(row) + 4; ++r) {
      std::string text;
      for (int c = LeftColumn(place); c < LeftColumn(place) + width; ++c) {
        const Cell& cell = screen.At(r, c);
        // Converted to UTF-8 so that the rows compare with plain literals and read well in a
        // failure message.
        text += Cp437ToUtf8(cell.glyph);
        // A wrong colour is written into the text, which makes the comparison fail and shows the
        // cell. Blanks are exempt, as the inside of a big outline is never painted and keeps
        // whatever colour it had.
        if (cell.glyph != ' ' && Attribute::Foreground(cell.attribute) != colour::kBlue) text += "(not blue)";
      }
      rows.push_back(text);
    }
    return rows;
  }
  // Takes the column before the row, unlike the other helpers here. Only glyphs are looked at, so
  // a coloured blank counts as blank.
  static bool IsBlankRect(const TextScreen& screen, int column, int row, int width, int height) {
    for (int r = row; r < row + height; ++r) {
      for (int c = column; c < column + width; ++c) {
        if (screen.At(r, c).glyph != ' ') return false;
      }
    }
    return true;
  }
  // Both ends are included: 9 and 12 check the four rows of the lifted band.
  static bool IsBlank(const TextScreen& screen, int first_row, int last_row) {
    for (int r = first_row; r <= last_row; ++r) {
      if (!TrimmedRow(screen, r).empty()) return false;
    }
    return true;
  }

  // In the order of the reads; index 0 is the instruction page as its key is awaited.
  std::vector<TextScreen> screens_at_read_;
};

const std::vector<std::string> kSmallOutline = {"┌┐", "││", "││", "└┘"};
// Twice as wide as a small block but just as high, since a big block takes two places.
const std::vector<std::string> kBigOutline = {"┌──┐", "│  │", "│  │", "└──┘"};

// No key is scripted, so the play stops at the page's own key wait and the final screen is the
// page.
TEST_F(PermutaTest, InstructionPageIsTypedFromTheBottomAndWaitsForAKey) {
  PlayPermuta();
  EXPECT_EQ(Row(9), "     > PERMUTA");
  EXPECT_EQ(Row(12), "     > Troca os objectos:");
  EXPECT_EQ(Row(13), "       Coloca as peças pequenas à esquerda e,"_cp437);
  EXPECT_EQ(Row(14), "       as peças grandes à direita."_cp437);
  EXPECT_EQ(Row(15), "       Tens que mover duas peças diferentes de cada vez."_cp437);
  EXPECT_EQ(Row(18), "     > Swap the blocks:");
  EXPECT_EQ(Row(19), "       Put the small blocks on the left and,");
  EXPECT_EQ(Row(20), "       the big blocks on the right.");
  EXPECT_EQ(Row(21), "       You must move two different blocks each time.");
  EXPECT_EQ(Row(24), "PRIME UMA TECLA");
  // The raw bytes are checked apart from the text above, where both letters go through the _cp437
  // conversion. The seven blanks and "Coloca as pe" take columns 0 to 18, which puts this letter
  // on 19.
  EXPECT_EQ(static_cast<std::uint8_t>(Text(13, 19, 1)[0]), 135);  // ç
  EXPECT_EQ(static_cast<std::uint8_t>(Text(13, 32, 1)[0]), 133);  // à
  EXPECT_EQ(Foreground(9, 5), colour::kGreen);
  EXPECT_EQ(Foreground(13, 7), colour::kLightGrey);
  EXPECT_EQ(Foreground(19, 7), colour::kLightGrey);
  EXPECT_EQ(Foreground(24, 0), colour::kGreen);
  // The key wait's beep is the last sound before the read.
  ASSERT_FALSE(hw.speaker.Events().empty());
  // The last event, at 0 Hz, ends the tone; the 400 Hz beep is the one before it.
  EXPECT_EQ(hw.speaker.Events().back().hz, 0);
  EXPECT_EQ(hw.speaker.Events()[hw.speaker.Events().size() - 2].hz, 400);
}

// A single key leaves the page, and the play stops at the first read of a fresh board.
TEST_F(PermutaTest, BoardShowsTheFiveOutlinesTheCountAndTheHelpBar) {
  hw.keys.Type("k");
  PlayPermuta();
  EXPECT_EQ(Row(0), "movimento  actual: 0");
  EXPECT_EQ(Foreground(0, 0), colour::kGreen);
  EXPECT_EQ(OutlineRows(hw.screen, 2, 2, 4), kBigOutline);
  EXPECT_EQ(OutlineRows(hw.screen, 2, 4, 4), kBigOutline);
  for (int place : {6, 7, 8}) EXPECT_EQ(OutlineRows(hw.screen, 2, place, 2), kSmallOutline) << place;
  // Two big outlines of 4 columns and three small ones of 2 make 14 columns, starting at
  // LeftColumn(2), which is 16.
  EXPECT_EQ(Text(13, 16, 14), "┌──┐┌──┐┌┐┌┐┌┐"_cp437);
  EXPECT_EQ(Text(16, 16, 14), "└──┘└──┘└┘└┘└┘"_cp437);
  // With the two checks below, this covers the rows that hold neither the count, nor the blocks,
  // nor the help bar.
  EXPECT_TRUE(IsBlank(hw.screen, 1, 12));
  EXPECT_TRUE(IsBlank(hw.screen, 17, 22));
  EXPECT_TRUE(IsBlank(hw.screen, 24, 24));
  // The blocks start on column 16 and take 14 columns, so the trimmed row ends after 30.
  EXPECT_EQ(Row(13).size(), 30u);  // nothing right of the last small block

  // ◄ ► ▲ ▼ are the glyphs of bytes 17, 16, 30 and 31.
  EXPECT_EQ(Row(23),
            "   \x11,\x10,\x1E,\x1F - SELECCIONAR/MOVER"
            "     SPACE - AGARRAR/LARGAR     ESC - ABORTAR");
  EXPECT_EQ(Row(23).size(), 75u);
  // The bar's colours run over the full width, though its text ends after 75 columns.
  for (int column = 0; column < TextScreen::kColumns; ++column) {
    EXPECT_EQ(Foreground(23, column), colour::kGreen) << column;
    EXPECT_EQ(Background(23, column), colour::kBlue) << column;
  }
  // The selection is the text cursor alone: right half of place 2, third screen row of the floor.
  EXPECT_EQ(hw.screen.CursorRow(), 15);
  // LeftColumn(2) + 1 is 17, and TopRow(2) + 2 is the 15 above.
  EXPECT_EQ(hw.screen.CursorColumn(), 17);
}

// On the starting row the 8 fills places 2 and 3, the 9 fills 4 and 5, and the 1 is on 6. Only
// place 5 is a half of a big block beside a small one, so of the three spaces typed only the last
// may change the screen.
TEST_F(PermutaTest, SpaceGrabsOnlyOnTheHalfOfABigBlockThatTouchesASmallOne) {
  MoveScript script(hw.keys);
  hw.keys.Type("k");
  const std::size_t fresh = Mark();
  script.Space();                        // place 2: below the places where a pair may be taken
  hw.keys.Type("x5").Enter().F(3).F(4);  // not Permuta keys
  // The script still counts from place 2, because the keys typed directly above must not move the
  // cursor.
  script.TravelTo(3);
  const std::size_t on_three = Mark();
  script.Space();  // place 3: "8" between "8" and "9"
  const std::size_t after_three = Mark();
  script.TravelTo(5);
  script.Space();  // place 5: "9" next to "1"
  PlayPermuta();

  // The cursor has moved from 2 to 3 between these two copies, but no cell may change: a selection
  // is never painted.
  EXPECT_TRUE(SameCells(ScreenBefore(fresh), ScreenBefore(on_three)));
  EXPECT_TRUE(SameCells(ScreenBefore(fresh), ScreenBefore(after_three)));
  // Place 3 starts on column 18 and the cursor stands on its right half.
  EXPECT_EQ(ScreenBefore(on_three).CursorColumn(), 19);

  // The grabbed pair turns solid where it stands, while the other three blocks stay in outline.
  EXPECT_TRUE(IsSolidBlock(hw.screen, 2, 4, 4));
  EXPECT_TRUE(IsSolidBlock(hw.screen, 2, 6, 2));
  EXPECT_EQ(OutlineRows(hw.screen, 2, 2, 4), kBigOutline);
  EXPECT_EQ(OutlineRows(hw.screen, 2, 7, 2), kSmallOutline);
  EXPECT_EQ(OutlineRows(hw.screen, 2, 8, 2), kSmallOutline);
  EXPECT_EQ(Row(0), "movimento  actual: 0");  // a grab is not a move
}

// Checks the count's label at three moments: held on the floor, lifted, and lowered. The label is
// painted again from the first lift on, with a blank before the colon that the fresh board lacks.
TEST_F(PermutaTest, RowOneGainsItsBlankAtTheFirstLiftAndCountsTheFirstLowering) {
  MoveScript script(hw.keys);
  hw.keys.Type("k");
  script.TravelTo(5);
  script.Space();
  const std::size_t held = Mark();
  script.Up();
  const std::size_t lifted = Mark();
  script.Down();
  PlayPermuta();

  EXPECT_EQ(TrimmedRow(ScreenBefore(held), 0), "movimento  actual: 0");
  EXPECT_EQ(TrimmedRow(ScreenBefore(lifted), 0), "movimento  actual : 0");
  EXPECT_TRUE(IsSolidBlock(ScreenBefore(lifted), 1, 4, 4));
  EXPECT_TRUE(IsSolidBlock(ScreenBefore(lifted), 1, 6, 2));
  // The 9 is 4 columns wide and the 1 is 2, so the pair leaves a gap 6 wide and 4 high.
  EXPECT_TRUE(IsBlankRect(ScreenBefore(lifted), LeftColumn(4), 13, 6, 4));  // the pair's old places
  // The cursor goes up with the pair: third screen row of the lifted band, 9 + 2.
  EXPECT_EQ(ScreenBefore(lifted).CursorRow(), 11);
  EXPECT_EQ(Row(0), "movimento  actual : 1");  // lowered back on its old places: one move
  EXPECT_TRUE(IsBlank(hw.screen, 9, 12));
  EXPECT_TRUE(IsSolidBlock(hw.screen, 2, 4, 4));
}

// Counts cells written, not cells changed, so repainting the whole board with the same content
// would be caught. A mark is taken before and after each kind of move, to measure them one at a
// time.
TEST_F(PermutaTest, AMoveRepaintsOnlyThePairAndTheCount) {
  MoveScript script(hw.keys);
  hw.keys.Type("k");
  script.TravelTo(5);
  const std::size_t before_grab = Mark();
  script.Space();
  const std::size_t before_lift = Mark();
  script.Up();
  const std::size_t before_step = Mark();
  // A single step, from 5 to 6, so that the counts below are those of one sideways move.
  script.TravelTo(6);
  const std::size_t after_step = Mark();
  script.TravelTo(10);
  const std::size_t before_lowering = Mark();
  script.Down();
  const std::size_t before_release = Mark();
  script.Space();
  const std::size_t released = Mark();
  hw.keys.Type("k");
  PlayPermuta();

  const auto written = [&](std::size_t from, std::size_t to) {
    // CellsWritten grows over the whole play, so the difference of two copies is what was written
    // between the two reads. The earlier mark must come first.
    return ScreenBefore(to).CellsWritten() - ScreenBefore(from).CellsWritten();
  };
  // A big block is 4 by 4 cells and a small one 2 by 4.
  constexpr std::uint64_t kSolidPair = 16 + 8;    // a big and a small block, every cell
  constexpr std::uint64_t kOutlinePair = 12 + 8;  // the inside of the big outline is never written
  constexpr std::uint64_t kCount = 21;            // "movimento  actual : " and one digit
  // A grab paints the pair solid over its outlines: 24 cells, with nothing wiped and no count.
  EXPECT_EQ(written(before_grab, before_lift), kSolidPair);
  // A lift, a step and a lowering write the pair's cells twice, for the old and the new
  // rectangles, and the count once: 24 + 24 + 21 = 69.
  EXPECT_EQ(written(before_lift, before_step), kSolidPair + kSolidPair + kCount);
  EXPECT_EQ(written(before_step, after_step), kSolidPair + kSolidPair + kCount);
  EXPECT_EQ(written(before_lowering, before_release), kSolidPair + kSolidPair + kCount);
  // A release writes the solid pair's 24 cells and then the 20 of its outlines, 44 in all, and
  // leaves the count alone.
  EXPECT_EQ(written(before_release, released), kSolidPair + kOutlinePair);

  // And the cells that changed in a sideways step are the pair's old and new rectangles and the count.
  const TextScreen& a = ScreenBefore(before_step);
  const TextScreen& b = ScreenBefore(after_step);
  for (int row = 0; row < TextScreen::kRows; ++row) {
    for (int column = 0; column < TextScreen::kColumns; ++column) {
      if (a.At(row, column) == b.At(row, column)) continue;
      // The pair goes from places 4 to 6 to places 5 to 7, so together the two rectangles span
      // columns 20 to 27 of the lifted band.
      const bool in_pair = row >= 9 && row <= 12 && column >= LeftColumn(4) && column < LeftColumn(8);
      EXPECT_TRUE(in_pair || row == 0) << "column " << column << ", row " << row;
    }
  }
  // The released pair rests in outline beside the "3" it was put down against.
  EXPECT_EQ(OutlineRows(ScreenBefore(released), 2, 9, 4), kBigOutline);
  // The pair was released on place 10, its middle: the 9 fills places 9 and 10 and the 1 stands on
  // 11.
  EXPECT_EQ(OutlineRows(ScreenBefore(released), 2, 11, 2), kSmallOutline);
  EXPECT_EQ(OutlineRows(ScreenBefore(released), 2, 8, 2), kSmallOutline);
}

TEST_F(PermutaTest, NineLoweringsSolveItWithTheBannerAndTheFanfare) {
  MoveScript script(hw.keys);
  hw.keys.Type("k");
  script.PlayAll(kNineLoweringSolution);
  const std::size_t banner = Mark();
  hw.keys.Type("k");
  // Called directly, because a solved board makes RunPermuta return by itself; the next check
  // proves that it read the whole script, the banner's key included.
  EXPECT_NO_THROW(RunPermuta(pc));
  EXPECT_EQ(hw.keys.Pending(), 0u);

  const TextScreen& shown = ScreenBefore(banner);
  EXPECT_EQ(TrimmedRow(shown, 0), "movimento  actual : 9");
  EXPECT_EQ(TrimmedRow(shown, 20), "              ###**=- CONSEGUISTE! PARABENS! -=**###");
  EXPECT_EQ(Attribute::Foreground(shown.At(20, 14).attribute),
            colour::kLightGrey);  // light grey, as the blocks leave it
  // The second verdict line belongs to a refusal, so after a success it must be empty.
  EXPECT_EQ(TrimmedRow(shown, 21), "");
  // Solved, the small blocks stand on places 20 to 22 and the big ones on 23 to 26, in outline
  // because the last pair was released.
  for (int place : {20, 21, 22}) EXPECT_EQ(OutlineRows(shown, 2, place, 2), kSmallOutline) << place;
  EXPECT_EQ(OutlineRows(shown, 2, 23, 4), kBigOutline);
  EXPECT_EQ(OutlineRows(shown, 2, 25, 4), kBigOutline);
  // The fanfare's five sweeps start at 5000 Hz; it ends silent before the key wait's beep.
  int sweeps = 0;
  // The comparison adds 1 for an event at exactly 5000 Hz and 0 for any other, so only the starts
  // of the sweeps are counted.
  for (const SpeakerEvent& event : hw.speaker.Events()) sweeps += event.hz == 5000;
  EXPECT_EQ(sweeps, 5);
}

// The board ends up solved, but with one lowering more than the nine that are accepted. It is
// typed with the letters d, c, o and p, so it also shows that they work like the arrows.
TEST_F(PermutaTest, TenLoweringsAreRefusedAndThePageComesBack) {
  const std::size_t banner = ScriptTenLowerings(/*letters=*/true);
  PlayPermuta();

  const TextScreen& shown = ScreenBefore(banner);
  EXPECT_EQ(TrimmedRow(shown, 0), "movimento  actual : 10");
  EXPECT_EQ(TrimmedRow(shown, 20), "              ###**=- DEMASIADOS MOVIMENTOS -=**###");
  EXPECT_EQ(TrimmedRow(shown, 21), "                                    tenta novamente");
  // The verdict's key leads back to the page, where the script ends, so the final screen is the
  // page waiting again.
  EXPECT_EQ(Row(9), "     > PERMUTA");
  EXPECT_EQ(Row(24), "PRIME UMA TECLA");
}

// The limit is judged at the lowering itself, before the pair can be released, so even a lowering
// onto the solution's places does not count.
TEST_F(PermutaTest, TheThirtyThirdLoweringEndsTheAttemptOneReleaseShortOfASolution) {
  MoveScript script(hw.keys);
  hw.keys.Type("k");
  // The first eight moves of the solution only; the ninth is played by hand below, with the wasted
  // lowerings in between.
  for (int i = 0; i < 8; ++i) script.Play(kNineLoweringSolution[i]);
  script.TravelTo(18);
  script.Space();
  // Lowerings 9 to 32, that is 24 of them, up and straight down again. No space is typed, so the
  // pair stays held from one to the next.
  for (int lowering = 9; lowering <= 32; ++lowering) {
    script.Up();
    script.Down();
  }
  script.Up();
  script.TravelTo(23);
  script.Down();  // the 33rd, onto the places of the solution
  const std::size_t banner = Mark();
  hw.keys.Type("k");
  PlayPermuta();

  const TextScreen& shown = ScreenBefore(banner);
  EXPECT_EQ(TrimmedRow(shown, 0), "movimento  actual : 33");
  EXPECT_EQ(TrimmedRow(shown, 20), "              ###**=- DEMASIADOS MOVIMENTOS -=**###");
  EXPECT_EQ(TrimmedRow(shown, 21), "                                    tenta novamente");
  // A solid block means held: the lowering was carried out, with the 3-place pair on 22 to 24
  // around the cursor on 23, but no release followed.
  EXPECT_TRUE(IsSolidBlock(shown, 2, 22, 2));  // still held
  EXPECT_TRUE(IsSolidBlock(shown, 2, 23, 4));
  EXPECT_EQ(Row(9), "     > PERMUTA");
  EXPECT_EQ(Row(24), "PRIME UMA TECLA");
}

// Leaves an attempt in two ways and from two states: Escape on an untouched board, and 0 with a
// pair in the air. Both must lead to the page and drop what was played.
TEST_F(PermutaTest, EscapeAndZeroStartAgainFromThePage) {
  MoveScript script(hw.keys);
  hw.keys.Type("k");
  hw.keys.Escape();  // on a fresh board
  const std::size_t page_after_escape = Mark();
  hw.keys.Type("k");
  // The script's own cursor is still on 2, where a new attempt also starts, so it can be used
  // again here. After the 0 below it would be wrong, since it stays on 5, and it is not used any
  // more.
  script.TravelTo(5);
  script.Space();
  script.Up();
  hw.keys.Type("0");  // with a pair held in the air
  const std::size_t page_after_zero = Mark();
  hw.keys.Type("k");
  PlayPermuta();

  for (std::size_t mark : {page_after_escape, page_after_zero}) {
    EXPECT_EQ(TrimmedRow(ScreenBefore(mark), 9), "     > PERMUTA");
    EXPECT_EQ(TrimmedRow(ScreenBefore(mark), 24), "PRIME UMA TECLA");
  }
  // A fresh attempt: the count and the blocks as at the start.
  EXPECT_EQ(Row(0), "movimento  actual: 0");
  EXPECT_EQ(OutlineRows(hw.screen, 2, 4, 4), kBigOutline);
  // The pair that hung in the air when 0 was typed must not be left on the new board.
  EXPECT_TRUE(IsBlank(hw.screen, 9, 12));
}

// The pair rules on their own, on rows set up for each case.
class PairRulesTest : public HeadlessTest {
 protected:
  // The lifted row comes last here, with a default, because most of these cases only differ in the
  // floor.
  PermutaBoard Board(std::string_view floor, int row, int place, bool held, std::string_view lifted = kStartLiftedRow) {
    return BoardWithRows(pc, floor, lifted, row, place, held);
  }
};

//                                   0123456789012345678901234567
constexpr std::string_view kStart = "  8899123                   ";

// Floor rows are 28 places; the row is 1 (lifted) or 2 (floor), the place the cursor's.
struct HeldPairCase {
  const char* what;
  std::string_view floor;
  int row;
  int place;
  bool held;
  bool up, down, left, right;  // what HandlePermutaKey answers for up, down, left, right
};

// The keys are tried on boards that are set up, not played. A pair fills the cursor's place and
// one on each side, so the cursor of a lifted pair may go from 2 to 25.
TEST_F(PairRulesTest, WhereAHeldPairMayGo) {
  // Down needs three free places and a block right beside them, two places from the cursor. On the
  // starting floor, cursor 10 would fill 9 to 11 beside the 3 on place 8 and may go down; cursor
  // 15 has nothing on 13 or 17 and may not; cursor 9 would need place 8, which is taken.
  const HeldPairCase cases[] = {
      {"held on the floor: only up", kStart, 2, 5, true, true, false, false, false},
      {"nothing held: no key moves a pair", kStart, 2, 5, false, false, false, false, false},
      {"lifted, block two left", kStart, 1, 10, true, false, true, true, true},
      {"lifted, block two right", "            1               ", 1, 10, true, false, true, true, true},
      {"lifted, touching nothing", kStart, 1, 15, true, false, false, true, true},
      {"lifted, left place taken", kStart, 1, 9, true, false, false, true, true},
      {"lifted, right place taken", "           1                ", 1, 10, true, false, false, true, true},
      {"lifted, middle place taken", "          1                 ", 1, 10, true, false, false, true, true},
      {"lifted at 2: left end", "    991                     ", 1, 2, true, false, true, false, true},
      {"lifted at 3", kStart, 1, 3, true, false, false, true, true},
      {"lifted at 24", "                      1     ", 1, 24, true, false, true, true, true},
      {"lifted at 25: right end", "                       1    ", 1, 25, true, false, true, true, false},
  };
  for (const HeldPairCase& c : cases) {
    SCOPED_TRACE(c.what);
    const auto answer = [&](std::uint8_t key) {
      // A new board for each key, so that a move made by one key cannot change the answer to the
      // next.
      PermutaBoard board = Board(c.floor, c.row, c.place, c.held);
      return board.HandlePermutaKey(key);
    };
    EXPECT_EQ(answer(command::kUp), c.up);
    EXPECT_EQ(answer(command::kDown), c.down);
    EXPECT_EQ(answer(command::kLeft), c.left);
    EXPECT_EQ(answer(command::kRight), c.right);
  }
}

struct GrabCase {
  const char* what;
  std::string_view floor;
  int row;
  int place;
  bool held;
  // Whether a space changes the held state, in either direction.
  bool toggles;
  // Last and with a default, so that only the case with a pair in the air has to give it.
  std::string_view lifted = kStartLiftedRow;
};

// A grab needs the cursor on the half of a big block that has a small one next to it, on either
// side; the pair may then be released on the floor, but not in the air. Place 2 allows neither,
// even where the blocks would make a pair, while 3 and 25 both work.
TEST_F(PairRulesTest, WhenSpaceGrabsOrReleases) {
  const GrabCase cases[] = {
      {"place 2, below the grab places", kStart, 2, 2, false, false},
      {"big block between big blocks", kStart, 2, 3, false, false},
      {"left half of 9, no small neighbour", kStart, 2, 4, false, false},
      {"right half of 9 next to 1", kStart, 2, 5, false, true},
      {"on a small block", kStart, 2, 6, false, false},
      {"on an empty place", kStart, 2, 12, false, false},
      {"left half of a big block with a small one on its left", "  1889                      ", 2, 3, false, true},
      {"at 25, the last grab place", "                        199 ", 2, 25, false, true},
      {"release on the floor at 3", "  188                       ", 2, 3, true, true},
      {"release on the floor at 25", "                        199 ", 2, 25, true, true},
      {"no release on the floor at 2", " 188                        ", 2, 2, true, false},
      {"no release in the air", kStart, 1, 10, true, false, "         991                "},
  };
  for (const GrabCase& c : cases) {
    SCOPED_TRACE(c.what);
    PermutaBoard board = Board(c.floor, c.row, c.place, c.held, c.lifted);
    board.ToggleGrab();
    // Exclusive or: a pair that was held and toggles must now be free, and one that was free and
    // toggles must be held.
    EXPECT_EQ(board.PairHeld(), c.held != c.toggles);
    // Neither a grab nor a release moves the cursor, whether it is accepted or refused.
    EXPECT_EQ(board.CursorPlace(), c.place);
  }
}

TEST_F(PairRulesTest, APairMovesAsOneUnitAndOnlyALoweringCounts) {
  //                                    0123456789012345678901234567
  PermutaBoard board = Board(/*floor=*/"  8823 1991                 ", 2, 8, false);
  board.ToggleGrab();  // left half of "99", "1" on its left
  ASSERT_TRUE(board.PairHeld());
  // MovePair is called directly, without a key going through HandlePermutaKey, so the test picks
  // only moves that the rules allow and asks CanLower before the last one.
  board.MovePair(command::kUp);
  for (int step = 0; step < 4; ++step) board.MovePair(command::kRight);
  // Four steps carry the 1 and the 9 from places 7 to 9 to places 11 to 13, with their order kept.
  EXPECT_EQ(board.BlockRows().RowText(PlaceRows::kLiftedRow), "           199              ");
  // The other 1, on place 10, touched the 9 as well but stays: the grab on the left half took the
  // block on its left.
  EXPECT_EQ(board.BlockRows().RowText(PlaceRows::kFloorRow), "  8823    1                 ");
  // One lift and four steps so far, and the count has not moved.
  EXPECT_EQ(board.PairMoveCount(), 0);
  // The pair would stand on 11 to 13, right beside the 1 on place 10.
  ASSERT_TRUE(board.CanLower());
  board.MovePair(command::kDown);
  EXPECT_EQ(board.BlockRows().RowText(PlaceRows::kLiftedRow), std::string(28, ' '));
  EXPECT_EQ(board.BlockRows().RowText(PlaceRows::kFloorRow), "  8823    1199              ");
  EXPECT_EQ(board.PairMoveCount(), 1);
  EXPECT_EQ(board.CursorRow(), 2);
  EXPECT_EQ(board.CursorPlace(), 12);
}

// The blocks must fill places 20 to 26, small ones first. The order within a size is free: both
// 132 with 9988 and 321 with 8899 pass. One place too far left, a big block in front, or the pair
// still held, and it is not solved.
TEST_F(PairRulesTest, SolvedOnlyWithTheBlocksAtTheRightEndAndNothingHeld) {
  struct Case {
    std::string_view floor;
    bool held;
    bool solved;
  } cases[] = {
      {"                    1329988 ", false, true},  {"                    3218899 ", false, true},
      {"                    1329988 ", true, false},  {"                   1329988  ", false, false},
      {"                    9913288 ", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.floor));
    EXPECT_EQ(Board(c.floor, 2, 23, c.held).PermutaSolved(), c.solved);
  }
}

// Permuta inside the whole program.
class PermutaInTheGameTest : public HeadlessTest {
 protected:
  // Passed to MainProgram in place of a title, so that the scripted keys go straight to the
  // program.
  static void NoTitle(Pc&) {}

  // Looks for the line on any row, so the test does not depend on where the menu stands; the text
  // itself must match exactly, leading blanks included.
  bool MenuShows(std::string_view line) const {
    for (int row = 0; row < TextScreen::kRows; ++row) {
      if (Row(row) == line) return true;
    }
    return false;
  }
  // The page's key, the moves and the banner's key: what one solved run of RunPermuta reads, so
  // that the next scripted key would go to the menu.
  void ScriptSolution() {
    hw.keys.Type("k");
    MoveScript(hw.keys).PlayAll(kNineLoweringSolution);
    hw.keys.Type("k");
  }
};

TEST_F(PermutaInTheGameTest, PermutaSolvedFifthShowsTheFinalScreenAtOnce) {
  const auto standard = StandardProblems();
  // The first four problems keep their own menu lines but report a success at once; only the fifth
  // is really played.
  const std::array<ProblemEntry, 5> problems = {{
      {'1', standard[0].line, [](Pc&) { return ProblemEnd::kSolved; }},
      {'2', standard[1].line, [](Pc&) { return ProblemEnd::kSolved; }},
      {'3', standard[2].line, [](Pc&) { return ProblemEnd::kSolved; }},
      {'4', standard[3].line, [](Pc&) { return ProblemEnd::kSolved; }},
      {'5', standard[4].line, RunPermuta},
  }};
  hw.keys.Type("SS1234");
  hw.keys.Type("5");
  ScriptSolution();
  MainProgram program(pc, problems, NoTitle);
  // The program does not have to end by itself: it is left at the read that finds no more keys,
  // with the final screen still shown.
  PlayUntilKeysRunOut([&] { program.Run(); });

  EXPECT_EQ(program.SolvedMarks(), "xxxxx");
  EXPECT_TRUE(MenuShows("     Parabens!!"));
  EXPECT_TRUE(MenuShows("     Conseguiste resolver todos os problemas."));
  // The list of problems must be gone, not just have the congratulations added to it.
  EXPECT_FALSE(MenuShows(" PROBLEMAS DISPONIVEIS:"));
}

// The problem played in English: every text where the Portuguese one stands, in its field.
class PermutaInEnglishTest : public PermutaTest {
 protected:
  // EXPECT_TRUE, because the ASSERT macros return from the function and cannot be used in a
  // constructor.
  PermutaInEnglishTest() { EXPECT_TRUE(SetLanguage("en")); }
  // Done in the destructor, so that Portuguese comes back even when a check fails and ends the
  // test early.
  ~PermutaInEnglishTest() override { SetLanguage(kOriginalLanguage); }

  static void ExpectEnglishPage(const TextScreen& screen) {
    EXPECT_EQ(TrimmedRow(screen, 9), "     > PERMUTA (SWAPPING)");
    EXPECT_EQ(TrimmedRow(screen, 12), "     > Swap the blocks:");
    EXPECT_EQ(TrimmedRow(screen, 13), "       Put the small blocks on the left and");
    EXPECT_EQ(TrimmedRow(screen, 14), "       the big blocks on the right.");
    EXPECT_EQ(TrimmedRow(screen, 15), "       You have to move two different blocks at a time.");
    // The same line as on the Portuguese page, whose lower text is in English already; the
    // translation shows in the rows above and in the prompt.
    EXPECT_EQ(TrimmedRow(screen, 18), "     > Swap the blocks:");
    EXPECT_EQ(TrimmedRow(screen, 24), "PRESS A KEY");
  }
};

TEST_F(PermutaInEnglishTest, SolvedInEnglishFromThePageToTheBanner) {
  MoveScript script(hw.keys);
  hw.keys.Type("k");
  const std::size_t first_move = Mark();
  script.PlayAll(kNineLoweringSolution);
  const std::size_t banner = Mark();
  hw.keys.Type("k");
  // A solved run returns without running out of keys, as in Portuguese.
  EXPECT_NO_THROW(RunPermuta(pc));

  ExpectEnglishPage(ScreenBefore(0));
  const TextScreen& board = ScreenBefore(first_move);
  // The label is 20 characters long with its last blank, as long as "movimento  actual : ", so the
  // running count falls on the same column.
  EXPECT_EQ(TrimmedRow(board, 0), "current move count: 0");
  EXPECT_EQ(TrimmedRow(board, 23), "   \x11,\x10,\x1E,\x1F - SELECT/MOVE     SPACE - GRAB/LET GO     ESC - ABORT");
  // The running count's label covers the first one.
  const TextScreen& shown = ScreenBefore(banner);
  EXPECT_EQ(TrimmedRow(shown, 0), "current move count: 9");
  EXPECT_EQ(TrimmedRow(shown, 20), "              ###**=- YOU DID IT! WELL DONE! -=**###");
  EXPECT_EQ(TrimmedRow(shown, 21), "");
}

TEST_F(PermutaInEnglishTest, TenLoweringsAreJudgedInEnglishThenThePageComesBack) {
  // With arrows this time; the Portuguese test of the same verdict types letters.
  const std::size_t banner = ScriptTenLowerings(/*letters=*/false);
  PlayPermuta();

  const TextScreen& shown = ScreenBefore(banner);
  EXPECT_EQ(TrimmedRow(shown, 0), "current move count: 10");
  // The words centred in the Portuguese frame; "try again" ends where the line above it does.
  EXPECT_EQ(TrimmedRow(shown, 20), "              ###**=-    TOO MANY MOVES     -=**###");
  // 42 blanks and 9 letters end after column 50, and so does the line above, with 14 blanks and 37
  // characters.
  EXPECT_EQ(TrimmedRow(shown, 21), std::string(42, ' ') + "try again");
  // The key after the verdict is the last one, so the final screen is the page again, still in
  // English.
  ExpectEnglishPage(hw.screen);
}

}  // namespace
}  // namespace problemas::testing
