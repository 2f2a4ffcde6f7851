// Where a click or a tap lands on the containers and what it types, at each question of a pour.

#include "problems/divisao/divisao_targets.hpp"

#include <string>
#include <utility>
#include <vector>

#include "click_identity.hpp"
#include "headless_fixture.hpp"
#include "problems/divisao/containers.hpp"
#include "problems/divisao/divisao.hpp"
#include "solutions.hpp"

namespace problemas::testing {
namespace {

using Pour = std::pair<int, int>;
using Bar = std::vector<std::pair<std::string, std::string>>;

// The shortest solution.
const std::vector<Pour> kSolution = SolutionPairs("divisao");

// A cell well inside container k (0-based).
int MiddleColumn(int k) { return Containers::LeftWallColumn(k) + Containers::kUnitWidth / 2; }

using DivisaoTargetsTest = HeadlessTest;

TEST_F(DivisaoTargetsTest, EachContainerTypesItsNumberAndOnlyTheFirstQuestionTakesEsc) {
  Containers containers(pc);
  containers.FillContainers();
  for (PourQuestion question : {PourQuestion::kFrom, PourQuestion::kInto}) {
    const auto targets = DivisaoTargets(question, containers);
    for (int k = 1; k <= 3; ++k) {
      const int left = Containers::LeftWallColumn(k);
      const std::string digit(1, static_cast<char>('0' + k));
      // Both walls on the bottom line, the milk of a short container and the air above it to the top row.
      for (auto [row, column] : {std::pair{19, left}, {19, left + 18}, {15, left + 9}, {0, left + 9}}) {
        EXPECT_EQ(KeysForClick(targets, row, column), digit) << row << "," << column;
      }
      EXPECT_EQ(KeysForClick(targets, 20, left + 9), "");  // below the bottom line
    }
    for (int gap : {0, 20, 26, 46, 52, 72, 79}) EXPECT_EQ(KeysForClick(targets, 10, gap), "") << gap;
    EXPECT_EQ(KeysForClick(targets, 23, 25), question == PourQuestion::kFrom ? "\x1b" : "");
  }
}

TEST_F(DivisaoTargetsTest, TargetsStandOnTheContainersAndTheHelpBar) {
  hw.keys.Type(" ");
  PlayUntilKeysRunOut([&] { RunDivisao(pc); });
  EXPECT_EQ(TargetsOnRow(hw, 23), (Bar{{"1", "1"}, {"2", "2"}, {"3", "3"}, {"ESC - ABORTAR", "\x1b"}}));
  // The bottom line under each container's target: its corners.
  for (int k = 1; k <= 3; ++k) {
    const std::string digit(1, static_cast<char>('0' + k));
    const int left = Containers::LeftWallColumn(k);
    EXPECT_EQ(static_cast<int>(hw.screen.At(19, left).glyph), 192);
    EXPECT_EQ(static_cast<int>(hw.screen.At(19, left + Containers::kUnitWidth - 1).glyph), 217);
    EXPECT_EQ(KeysForClick(hw.keys.OfferedTargets(), 19, left), digit);
  }
  HeadlessPc second_question;
  Pc local(second_question.AsDevices());
  second_question.keys.Type(" 1");
  EXPECT_THROW(RunDivisao(local), KeysExhausted);
  EXPECT_EQ(TargetsOnRow(second_question, 23), (Bar{{"1", "1"}, {"2", "2"}, {"3", "3"}}));
}

TEST_F(DivisaoTargetsTest, AnAbandonedAttemptAndTheSolutionByClicksPlayAsTyped) {
  std::string typed = " \x1b ";
  for (auto [from, into] : kSolution) typed += {static_cast<char>('0' + from), static_cast<char>('0' + into)};
  typed += " ";
  const auto clicks = ExpectClicksPlayAsTyped([&](ScriptedKeyboard& keys) { keys.Type(typed); },
                                              [](ScriptedKeyboard& keys) {
                                                keys.Click(12, 40).Click(23, 22).Click(
                                                    3, 3);  // the page, ESC on the help bar, the page again
                                                for (auto [from, into] : kSolution)
                                                  keys.Click(17, MiddleColumn(from)).Click(4, MiddleColumn(into));
                                                keys.Click(24, 0);  // the success banner
                                              },
                                              [](Pc& local) { RunDivisao(local); });
  EXPECT_EQ(clicks, 3u + 32u + 1u);
}

}  // namespace
}  // namespace problemas::testing
