// Where a click or a tap lands on the queens' board and what it types, by where the selection stands.

#include "problems/rainhas/rainhas_targets.hpp"

#include <string>
#include <utility>
#include <vector>

#include "click_identity.hpp"
#include "headless_fixture.hpp"
#include "pc/click_targets.hpp"
#include "problems/rainhas/rainhas.hpp"
#include "solutions.hpp"

namespace problemas::testing {
namespace {

using Square = std::pair<int, int>;
using Bar = std::vector<std::pair<std::string, std::string>>;

const std::vector<Square> kFiveQueenCover = SolutionPairs("rainhas");

const std::string kUp = kUpKeyBytes;
const std::string kDown = kDownKeyBytes;
const std::string kLeft = kLeftKeyBytes;
const std::string kRight = kRightKeyBytes;

using RainhasTargetsTest = HeadlessTest;

TEST_F(RainhasTargetsTest, ASquareTypesTheArrowsFromTheSelectionThenSpace) {
  struct Case {
    Square selected;
    int screen_row, screen_column;  // 0-based
    std::string keys;
  };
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
    EXPECT_EQ(KeysForClick(RainhasTargets(c.selected.first, c.selected.second), c.screen_row, c.screen_column), c.keys)
        << c.screen_row << "," << c.screen_column;
  }
}

TEST_F(RainhasTargetsTest, TheHelpBarsKeysStandOnTheirNames) {
  hw.keys.Type(" ");
  PlayUntilKeysRunOut([&] { RunRainhas(pc); });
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
        for (auto [row, column] : kFiveQueenCover) keys.Click(2 * row - 1, 4 * column + 16);
        keys.Click(23, 79);  // the banner
      },
      [](Pc& local) { RunRainhas(local); });
  EXPECT_EQ(clicks, 1u + 5u + 1u);
}

TEST_F(RainhasTargetsTest, TheHelpBarsArrowsAndAQueenTakenBackByClicksPlayAsTyped) {
  // ESC from the help bar, then on the fresh board: Down, Right from the bar, a queen on (2, 2) and off again.
  ExpectClicksPlayAsTyped([](ScriptedKeyboard& keys) { keys.Type(" ").Escape().Type(" ").Down().Right().Type("  "); },
                          [](ScriptedKeyboard& keys) {
                            keys.Click(0, 0).Click(23, 60).Click(0, 0).Click(23, 9).Click(23, 5).Click(3, 24).Click(2,
                                                                                                                    23);
                          },
                          [](Pc& local) { RunRainhas(local); });
}

}  // namespace
}  // namespace problemas::testing
