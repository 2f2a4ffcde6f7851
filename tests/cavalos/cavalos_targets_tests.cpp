// Where a click or a tap lands on the knights' board and what it types.

#include "problems/cavalos/cavalos_targets.hpp"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "click_identity.hpp"
#include "headless_fixture.hpp"
#include "problems/cavalos/cavalos.hpp"
#include "solutions.hpp"

namespace problemas::testing {
namespace {

// Each move is two digits, the cell left and the cell entered, so sixteen moves make 32
// characters.
const std::string kSixteenMoves = SolutionKeys("cavalos");
using Bar = std::vector<std::pair<std::string, std::string>>;

// 0-based top-left corner of cell k's inside: 7 8 9 on top, as on a keypad.
std::pair<int, int> CellCorner(int k) { return {12 - 4 * ((k - 1) / 3), 5 + 8 * ((k - 1) % 3)}; }

using CavalosTargetsTest = HeadlessTest;

TEST_F(CavalosTargetsTest, EachCellTypesItsNumberAndTheFrameBetweenRowsNothing) {
  KnightAttempt attempt(pc);
  attempt.SetUpKnights();
  const auto targets = CavalosTargets(attempt.KnightBoard());
  for (int k = 1; k <= 9; ++k) {
    const auto [top, left] = CellCorner(k);
    const std::string digit(1, static_cast<char>('0' + k));
    // The inside is six columns wide, so left - 1 and left + 6 lie on the frame's uprights. The
    // two-column upright between cells 1 and 2 is shared: column 11 types 1, column 12 types 2.
    for (auto [row, column] : {std::pair{top, left - 1}, {top + 1, left + 3}, {top + 2, left + 6}}) {
      EXPECT_EQ(KeysForClick(targets, row, column), digit) << row << "," << column;
    }
    EXPECT_EQ(KeysForClick(targets, top - 1, left + 3), "");  // the frame's line above it
  }
  // Row 9 runs through cells 4 to 6, so only the column rules these two clicks out: the frame
  // spans columns 3 to 28.
  EXPECT_EQ(KeysForClick(targets, 9, 1), "");
  EXPECT_EQ(KeysForClick(targets, 9, 40), "");
}

TEST_F(CavalosTargetsTest, TargetsStandOnTheCellsAndTheHelpBar) {
  // The blank leaves the instruction page; the run then stops at the first prompt, with the board
  // drawn and no move made.
  hw.keys.Type(" ");
  PlayUntilKeysRunOut([&] { RunCavalos(pc); });
  EXPECT_EQ(TargetsOnRow(hw, 23), (Bar{{"1", "1"},
                                       {"2", "2"},
                                       {"3", "3"},
                                       {"4", "4"},
                                       {"5", "5"},
                                       {"6", "6"},
                                       {"7", "7"},
                                       {"8", "8"},
                                       {"9", "9"},
                                       {"ESC - ABORTAR", "\x1b"}}));
  // An empty cell shows its number in its bottom-left corner.
  for (int k : {2, 4, 5, 6, 8}) {
    const auto [top, left] = CellCorner(k);
    const char shown = static_cast<char>(hw.screen.At(top + 2, left).glyph);
    // The expected key is read off the screen, not taken from k, so number and target must agree:
    // cell 5 shows its digit at row 10, column 13.
    EXPECT_EQ(KeysForClick(hw.keys.OfferedTargets(), top + 2, left), std::string(1, shown));
  }
}

TEST_F(CavalosTargetsTest, SixteenMovesByClicksPlayAsTyped) {
  const auto clicks =
      ExpectClicksPlayAsTyped([](ScriptedKeyboard& keys) { keys.Type(" ").Type(kSixteenMoves).Type(" "); },
                              [](ScriptedKeyboard& keys) {
                                keys.Click(24, 79);  // the page
                                for (char cell : kSixteenMoves) {
                                  // Cell 4 has its corner at row 8, column 5, so its click falls
                                  // inside, at row 9, column 7.
                                  const auto [top, left] = CellCorner(cell - '0');
                                  keys.Click(top + 1, left + 2);
                                }
                                keys.Click(0, 0);  // the banner
                              },
                              [](Pc& local) { RunCavalos(local); });
  // One click for the page, two for each of the sixteen moves, one for the banner: 34.
  EXPECT_EQ(clicks, 1u + 32u + 1u);
}

}  // namespace
}  // namespace problemas::testing
