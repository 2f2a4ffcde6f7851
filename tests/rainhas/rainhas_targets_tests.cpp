// Where a click or a tap lands on the queens' board and what it types, by where the selection stands.

#include "problems/rainhas/rainhas_targets.hpp"

#include <string>
#include <utility>
#include <vector>

#include "click_identity.hpp"
#include "headless_fixture.hpp"
#include "pc/click_targets.hpp"
#include "platform/translation.hpp"
#include "problems/rainhas/rainhas.hpp"
#include "solutions.hpp"

namespace problemas::testing {
namespace {

using Square = std::pair<int, int>;
using Bar = std::vector<std::pair<std::string, std::string>>;

// Pairs of row and column, both counted from 1; the click count expected below relies on there
// being five.
const std::vector<Square> kFiveQueenCover = SolutionPairs("rainhas");

// Kept as std::string so that the expected key sequences can be joined with +.
const std::string kUp = kUpKeyBytes;
const std::string kDown = kDownKeyBytes;
const std::string kLeft = kLeftKeyBytes;
const std::string kRight = kRightKeyBytes;

using RainhasTargetsTest = HeadlessTest;

// A square covers two screen rows from 2 * row - 2 and four columns from 4 * column + 15. Screen
// cell (5, 51) is therefore square (3, 9), which from (1, 1) takes two downs and eight rights. The
// comparison is exact, so vertical arrows must come before horizontal ones.
TEST_F(RainhasTargetsTest, ASquareTypesTheArrowsFromTheSelectionThenSpace) {
  struct Case {
    Square selected;
    int screen_row, screen_column;  // 0-based
    std::string keys;
  };
  // The board fills rows 0 to 19 and columns 19 to 58; the last three cases fall one cell outside
  // it or just below it.
  const Case cases[] = {
      {{1, 1}, 0, 19, " "},           // the selected square's top-left cell
      {{1, 1}, 1, 26, kRight + " "},  // (1, 2), bottom-right cell
      {{1, 1}, 5, 51, kDown + kDown + kRight + kRight + kRight + kRight + kRight + kRight + kRight + kRight + " "},
      {{5, 5}, 0, 27, kUp + kUp + kUp + kUp + kLeft + kLeft + " "},  // (1, 3)
      {{10, 10}, 19, 55, " "},
      {{1, 1}, 20, 30, ""},  // below the board
      {{1, 1}, 5, 18, ""},   // left of it
      {{1, 1}, 5, 59, ""},   // right of it
  };
  for (const Case& c : cases) {
    // Targets are built anew for each case because the arrows they type depend on where the
    // selection stands.
    EXPECT_EQ(KeysForClick(RainhasTargets(c.selected.first, c.selected.second), c.screen_row, c.screen_column), c.keys)
        << c.screen_row << "," << c.screen_column;
  }
}

TEST_F(RainhasTargetsTest, TheHelpBarsKeysStandOnTheirNames) {
  // This key leaves the instruction page, so the run stops at the board's first key wait with the
  // help bar on screen.
  hw.keys.Type(" ");
  PlayUntilKeysRunOut([&] { RunRainhas(pc); });
  // Each pair holds the text under a target and the keys it types. The four codes are the code
  // page 437 arrow glyphs, left, right, up and down; the commas and the word after them take no
  // clicks.
  EXPECT_EQ(TargetsOnRow(hw, 23), (Bar{{"\x11", kLeft},
                                       {"\x10", kRight},
                                       {"\x1e", kUp},
                                       {"\x1f", kDown},
                                       {"SPACE - INSERIR/RETIRAR", " "},
                                       {"ESC - ABORTAR", "\x1b"}}));
}

TEST_F(RainhasTargetsTest, FiveQueensByClicksPlayAsTyped) {
  const auto clicks = ExpectClicksPlayAsTyped(
      [](ScriptedKeyboard& keys) {
        keys.Type(" ");
        // Mirrors the selection, which starts at (1, 1) and stays on the last queen placed, so
        // each route begins where the previous one ended.
        Square at{1, 1};
        for (auto [row, column] : kFiveQueenCover) {
          for (; at.first < row; ++at.first) keys.Down();
          for (; at.first > row; --at.first) keys.Up();
          for (; at.second < column; ++at.second) keys.Right();
          for (; at.second > column; --at.second) keys.Left();
          keys.Type(" ");
        }
        keys.Type(" ");
      },
      [](ScriptedKeyboard& keys) {
        keys.Click(10, 10);  // the page
        // Aims at the second character of the square's bottom line: square (1, 3) is clicked at
        // row 1, column 28, inside its columns 27 to 30.
        for (auto [row, column] : kFiveQueenCover) keys.Click(2 * row - 1, 4 * column + 16);
        // This cell is away from the banner's text on row 21, yet the click must still serve as
        // the key awaited there.
        keys.Click(23, 79);  // the banner
      },
      [](Pc& local) { RunRainhas(local); });
  // One click for each queen, however far the selection has to travel, plus one for the page and
  // one for the banner.
  EXPECT_EQ(clicks, 1u + 5u + 1u);
}

TEST_F(RainhasTargetsTest, TheHelpBarsArrowsAndAQueenTakenBackByClicksPlayAsTyped) {
  // ESC from the help bar, then on the fresh board: Down, Right from the bar, a queen on (2, 2) and off again.
  ExpectClicksPlayAsTyped([](ScriptedKeyboard& keys) { keys.Type(" ").Escape().Type(" ").Down().Right().Type("  "); },
                          [](ScriptedKeyboard& keys) {
                            // Column 60 lies in the ESC label, which brings the page back; columns
                            // 9 and 5 are the down and right glyphs. The selection then stands on
                            // (2, 2), so both last clicks hit that square and type only a space,
                            // placing the queen and removing it.
                            keys.Click(0, 0).Click(23, 60).Click(0, 0).Click(23, 9).Click(23, 5).Click(3, 24).Click(2,
                                                                                                                    23);
                          },
                          [](Pc& local) { RunRainhas(local); });
}

// What a player who hears the board is told in English: each square, the queens and the free squares, and
// the selection.
TEST_F(RainhasTargetsTest, TheBoardIsToldInEnglish) {
  ASSERT_TRUE(SetLanguage("en"));
  QueenBoard board(pc);
  // The first queen stands on the square passed as the selection below, so one name has to tell
  // both facts.
  for (auto [row, column] : {Square{1, 3}, Square{3, 9}, Square{5, 5}}) board.PlaceQueen(row, column, false);
  const std::vector<PointerTarget> targets = RainhasTargets(1, 3, board);
  // Restored before the checks, so that an early return from a failed assertion cannot leave
  // English on for later tests. The names were already worded when the targets were built.
  SetLanguage(kOriginalLanguage);
  std::vector<std::string> squares;
  std::vector<std::string> summaries;
  std::string status;
  for (const PointerTarget& target : targets) {
    // Keeps the first four squares of the top row, whose left columns are 19, 23, 27 and 31; the
    // fifth starts at 35.
    if (target.role == TargetRole::kBoard && target.area.top_row == 0 && target.area.left_column < 35) {
      squares.push_back(target.name);
    }
    if (target.role == TargetRole::kSummary) summaries.push_back(target.name);
    if (target.role == TargetRole::kStatus) status = target.name;
  }
  EXPECT_EQ(squares, (std::vector<std::string>{"row 1 column 1, attacked", "row 1 column 2, attacked",
                                               "row 1 column 3, queen, selected", "row 1 column 4, attacked"}));
  // Stops the test here if the count differs, since both elements are indexed next.
  ASSERT_EQ(summaries.size(), 2u);
  EXPECT_EQ(summaries[0], "3 queens: row 1 column 3, row 3 column 9 and row 5 column 5");
  EXPECT_TRUE(summaries[1].ends_with(" free squares")) << summaries[1];
  EXPECT_EQ(status, "queen on row 1 column 3");
}

TEST_F(RainhasTargetsTest, TheHelpBarsKeysStandOnTheirEnglishNames) {
  ASSERT_TRUE(SetLanguage("en"));
  hw.keys.Type(" ");
  PlayUntilKeysRunOut([&] { RunRainhas(pc); });
  // The language must stay English until the run has drawn its screen; what is compared afterwards
  // is the text already there.
  SetLanguage(kOriginalLanguage);
  // The keys are those of the Portuguese bar, but the labels differ in length, so the click areas
  // must follow the translated words.
  EXPECT_EQ(TargetsOnRow(hw, 23), (Bar{{"\x11", kLeft},
                                       {"\x10", kRight},
                                       {"\x1e", kUp},
                                       {"\x1f", kDown},
                                       {"SPACE - PUT/TAKE QUEEN", " "},
                                       {"ESC - ABORT", "\x1b"}}));
}

}  // namespace
}  // namespace problemas::testing
