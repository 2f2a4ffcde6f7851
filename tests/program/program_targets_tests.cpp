#include "program/program_targets.hpp"

#include "click_identity.hpp"
#include "headless_fixture.hpp"
#include "language_guard.hpp"
#include "program/main_program.hpp"

namespace problemas::testing {
namespace {

// Reads no key, so choosing an entry costs one scripted key and marks that problem solved at once.
ProblemEnd InstantDriver(Pc&) { return ProblemEnd::kSolved; }
void NoTitle(Pc&) {}
constexpr std::array kInstantProblems = {
    ProblemEntry{'1', "  1 - Travessia2", InstantDriver}, ProblemEntry{'2', "  2 - Divisao2", InstantDriver},
    ProblemEntry{'3', "  3 - Cavalos", InstantDriver},    ProblemEntry{'4', "  4 - Rainhas", InstantDriver},
    ProblemEntry{'5', "  5 - Permuta", InstantDriver},
};

class ProgramTargetsTest : public HeadlessTest {
 protected:
  MainProgram program{pc, kInstantProblems, NoTitle};
};

TEST_F(ProgramTargetsTest, EachPromptOffersItsOwnYesAndNoInTheRunsLanguage) {
  struct Case {
    const char* language;
    const char* answered;  // before the question looked at
    std::string yes;
  };
  const Case cases[] = {{"pt", "", "S"}, {"pt", "S", "S"}, {"en", "", "Y"}, {"en", "Y", "Y"}};
  // What the screen shows under each target, while each question waits.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " after \"" + c.answered + "\"");
    const LanguageGuard language(c.language);
    // A fresh machine for each case keeps earlier screens, keys and targets out of the result.
    HeadlessPc machine;
    Pc local(machine.AsDevices());
    MainProgram run(local, kInstantProblems, NoTitle);
    machine.keys.Type(c.answered);
    EXPECT_THROW(run.Run(), KeysExhausted);
    const std::vector<PointerTarget>& targets = machine.keys.OfferedTargets();
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[0].keys, c.yes);
    EXPECT_EQ(targets[1].keys, "N");
    for (const PointerTarget& target : targets) {
      EXPECT_EQ(target.area.top_row, 24);
      // The brackets belong to the click areas: "(S" or "(Y" for yes, "N)" for no.
      EXPECT_EQ(TextUnder(machine.screen, target), target.keys == "N" ? "N)" : "(" + c.yes);
    }
  }
}

TEST_F(ProgramTargetsTest, MenuLinesTypeTheirDigitsAndSolvedLinesAreGone) {
  struct Case {
    std::string marks;
    std::vector<int> rows_of_1_to_5;  // 0-based; -1: no line
  };
  const Case cases[] = {
      {"12345", {16, 17, 18, 19, 20}}, {"x23x5", {-1, 18, 19, -1, 20}}, {"xxxx5", {-1, -1, -1, -1, 20}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.marks);
    const auto targets = MenuTargets(kInstantProblems, c.marks, 24);
    for (int key = 1; key <= 5; ++key) {
      const int row = c.rows_of_1_to_5[static_cast<std::size_t>(key - 1)];
      // Scans every row, so a solved entry (row -1) must type its digit nowhere. With "x23x5" the
      // three lines left close up on rows 18 to 20, just above entry 6.
      for (int r = 0; r < 25; ++r) {
        const bool expected = r == row;
        EXPECT_EQ(KeysForClick(targets, r, 40) == std::to_string(key), expected) << key << " row " << r;
      }
    }
    // Columns 0 and 79 show that these lines take clicks across the full screen width.
    EXPECT_EQ(KeysForClick(targets, 21, 0), "6");
    EXPECT_EQ(KeysForClick(targets, 22, 79), "0");
    EXPECT_EQ(KeysForClick(targets, 23, 5), "");
    EXPECT_EQ(KeysForClick(targets, 24, 5), "");
  }
}

TEST_F(ProgramTargetsTest, MenuTargetsStandOnTheLinesShownInEitherLanguage) {
  // Two answers, then problems 2 and 5 solved: 1, 3, 4, 6 and 0 remain, hence five targets.
  for (const char* answers : {"SS25", "YY25"}) {
    SCOPED_TRACE(answers);
    const LanguageGuard language(answers[0] == 'S' ? "pt" : "en");
    HeadlessPc machine;
    Pc local(machine.AsDevices());
    MainProgram run(local, kInstantProblems, NoTitle);
    machine.keys.Type(answers);
    EXPECT_THROW(run.Run(), KeysExhausted);
    for (const PointerTarget& target : machine.keys.OfferedTargets()) {
      EXPECT_EQ(machine.screen.RowText(target.area.top_row).substr(0, 4), "  " + target.keys + " ");
    }
    EXPECT_EQ(machine.keys.OfferedTargets().size(), 5u);
  }
}

TEST_F(ProgramTargetsTest, AClickOffTheTargetsTypesNothingAndTheNextKeyIsRead) {
  // The first and fourth clicks miss. Column 34 answers yes to sound, column 38 no to colour, and
  // the typed 3 solves the third problem.
  hw.keys.Click(3, 3).Click(24, 34).Click(24, 38).Click(10, 0).Type("3");
  PlayUntilKeysRunOut([&] { program.Run(); });
  EXPECT_FALSE(pc.ColourOn());
  EXPECT_TRUE(pc.SoundOn());
  EXPECT_EQ(program.SolvedMarks(), "12x45");
  EXPECT_EQ(hw.keys.ClicksReached(), 4u);
  EXPECT_EQ(hw.keys.ClicksOnTargets(), 2u);
}

TEST_F(ProgramTargetsTest, ARunByClicksPlaysAsTyped) {
  const Play run = [](Pc& local) { MainProgram(local, kInstantProblems, NoTitle).Run(); };
  // Sound off, colour on, then the menu's top line each time, the locked sixth entry's page after the first,
  // and the final screen.
  ExpectClicksPlayAsTyped([](ScriptedKeyboard& keys) { keys.Type("nS16 2345 "); },
                          [](ScriptedKeyboard& keys) {
                            // Five open entries put 1 on row 16. Each solved entry moves the top
                            // line down one, so rows 17 to 20 type 2, 3, 4 and 5 in turn.
                            keys.Click(24, 37).Click(24, 35).Click(16, 10).Click(21, 2).Click(0, 0);
                            for (int row = 17; row <= 20; ++row) keys.Click(row, 70);
                            keys.Click(12, 40);
                          },
                          run);
}

}  // namespace
}  // namespace problemas::testing
