// Where a click or a tap lands on the river and what it types, by the state of the turn.

#include "problems/travessia/travessia_targets.hpp"

#include <string>
#include <string_view>

#include "click_identity.hpp"
#include "headless_fixture.hpp"
#include "problems/travessia/travessia.hpp"
#include "solutions.hpp"

namespace problemas::testing {
namespace {

using TravessiaTargetsTest = HeadlessTest;

TEST_F(TravessiaTargetsTest, WhatEachPartOfTheSceneTypesByTurn) {
  struct Click {
    int row;
    int column;
    std::string keys;
  };
  struct Case {
    std::string name;
    std::string left, boat, right;
    int boat_side;
    TurnPhase phase;
    std::vector<Click> clicks;
  };
  // 0-based cells: labels on row 19 (left bank 3..17, right bank 64..77), the boat at 21 or 46 on row 19
  // (seats 4, 6, 8 further on), the water on rows 20 and 21, the help bar's "1" on (23, 3) and its
  // "SPACE" from (23, 30).
  const Case cases[] = {
      {"first turn: the boat empty at the left bank",
       "XXX",
       "   ",
       "   ",
       Crossing::kLeftBank,
       TurnPhase::kLoading,
       {{19, 4, "1"},
        {20, 4, "1"},
        {18, 14, "3"},
        {19, 18, ""},
        {19, 25, ""},
        {20, 30, ""},
        {19, 65, ""},
        {23, 3, "1"},
        {23, 30, ""},
        {17, 4, ""}}},
      {"both sons in the boat at the right bank",
       "  X",
       "XX ",
       "   ",
       Crossing::kRightBank,
       TurnPhase::kUnloading,
       {{19, 50, "1"},
        {18, 52, "2"},
        {19, 54, " "},
        {21, 57, " "},
        {19, 14, ""},
        {23, 3, "1"},
        {23, 7, ""},
        {23, 30, " "}}},
      {"son 1 out on the right bank, son 2 still in",
       "  X",
       " X ",
       "X  ",
       Crossing::kRightBank,
       TurnPhase::kUnloading,
       {{19, 65, " 1"}, {19, 52, "2"}, {19, 50, "  "}, {20, 22, "  "}, {23, 3, ""}}},
      {"the same, loading begun",
       "  X",
       " X ",
       "X  ",
       Crossing::kRightBank,
       TurnPhase::kLoading,
       {{19, 65, "1"}, {19, 52, " "}, {23, 5, ""}, {23, 3, "1"}}},
      {"everybody over",
       "   ",
       "   ",
       "XXX",
       Crossing::kRightBank,
       TurnPhase::kLoading,
       {{20, 40, " "}, {19, 75, "3"}, {23, 40, " "}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Crossing crossing(pc);
    crossing.Arrange(c.left, c.boat, c.right, c.boat_side);
    const auto targets = TravessiaTargets(crossing, c.phase);
    for (const Click& click : c.clicks) {
      EXPECT_EQ(KeysForClick(targets, click.row, click.column), click.keys) << click.row << "," << click.column;
    }
  }
}

TEST_F(TravessiaTargetsTest, TargetsStandOnWhatTheyMean) {
  hw.keys.Type(" ");  // the page
  PlayUntilKeysRunOut([&] { RunTravessia(pc); });
  EXPECT_EQ(TargetsOnRow(hw, 23),
            (std::vector<std::pair<std::string, std::string>>{{"1", "1"}, {"2", "2"}, {"3", "3"}}));
  for (const PointerTarget& target : hw.keys.OfferedTargets()) {
    if (target.area.top_row == 23 || target.role != TargetRole::kControl) continue;
    const std::string label = hw.screen.RowText(19).substr(static_cast<std::size_t>(target.area.left_column), 4);
    EXPECT_EQ(label, target.keys == "3" ? "100K" : "50Kg");
  }
}

TEST_F(TravessiaTargetsTest, FiveCrossingsByClicksPlayAsTyped) {
  const auto clicks =
      ExpectClicksPlayAsTyped([](ScriptedKeyboard& keys) { keys.Type(" " + SolutionKeys("travessia") + " "); },
                              [](ScriptedKeyboard& keys) {
                                keys.Click(5, 5);                                // the page
                                keys.Click(19, 4).Click(19, 9).Click(21, 40);    // both sons in, across
                                keys.Click(19, 50).Click(20, 30);                // son 1 out, back with son 2
                                keys.Click(19, 27).Click(19, 14).Click(20, 50);  // son 2 out, the father in, across
                                keys.Click(19, 55).Click(19, 65).Click(19, 50);  // the father out, son 1 in, back
                                keys.Click(19, 9);  // son 2 in, and across as the bank is empty
                                keys.Click(19, 50).Click(19, 52).Click(20, 25);  // both out; everybody over
                                keys.Click(0, 79);                               // the success banner
                              },
                              [](Pc& local) { RunTravessia(local); });
  EXPECT_EQ(clicks, 17u);
}

}  // namespace
}  // namespace problemas::testing
