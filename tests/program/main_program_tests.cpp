#include "program/main_program.hpp"

#include <array>

#include "headless_fixture.hpp"

namespace problemas::testing {
namespace {

// Stand-in drivers that count their calls and solve their problem at once.
std::array<int, 6> driver_calls{};
int title_calls = 0;
template <int Key>
ProblemEnd CountingDriver(Pc&) {
  ++driver_calls[Key];
  return ProblemEnd::kSolved;
}
void CountingTitle(Pc&) { ++title_calls; }

constexpr std::array kInstantProblems = {
    ProblemEntry{'1', "  1 - Travessia2", CountingDriver<1>}, ProblemEntry{'2', "  2 - Divisao2", CountingDriver<2>},
    ProblemEntry{'3', "  3 - Cavalos", CountingDriver<3>},    ProblemEntry{'4', "  4 - Rainhas", CountingDriver<4>},
    ProblemEntry{'5', "  5 - Permuta", CountingDriver<5>},
};

class MainProgramTest : public HeadlessTest {
 protected:
  MainProgramTest() {
    driver_calls.fill(0);
    title_calls = 0;
  }
  MainProgram program{pc, kInstantProblems, CountingTitle};

  int KeyClicks() const {
    int clicks = 0;
    for (const SpeakerEvent& event : hw.speaker.Events()) clicks += event.hz == 400;
    return clicks;
  }
  void ExpectMenu(const std::vector<std::string>& entries) {
    const int m = static_cast<int>(entries.size());
    EXPECT_EQ(Row(19 - m), " PROBLEMAS DISPONIVEIS:");
    EXPECT_EQ(Row(20 - m), "");
    for (int k = 0; k < m; ++k) EXPECT_EQ(Row(21 - m + k), entries[k]);
    EXPECT_EQ(Row(21), "  6 - Ratoeira");
    EXPECT_EQ(Row(22), "  0 - abandonar");
    EXPECT_EQ(Row(23), "");
    EXPECT_EQ(hw.Row(24).substr(0, 12), "QUE QUERES? ");
    EXPECT_EQ(Row(24), "QUE QUERES?");
    EXPECT_EQ(hw.screen.CursorRow(), 24);
    EXPECT_EQ(hw.screen.CursorColumn(), 12);
    for (int row = 0; row < 19 - m; ++row) EXPECT_EQ(Row(row), "") << row;
  }
};

TEST_F(MainProgramTest, OpeningPageRestsOnItsRowsWhileTheFirstQuestionWaits) {
  PlayUntilKeysRunOut([&] { program.Run(); });
  EXPECT_EQ(Row(8), std::string("     ") + std::string(kCreditLine));
  EXPECT_EQ(Foreground(8, 5), colour::kLightBlue);
  EXPECT_EQ(Row(14), "     Este programa serve para demonstrar aos nossos clientes que o nosso");
  EXPECT_EQ(Row(15), "trabalho nao e' brincadeira.");
  EXPECT_EQ(Row(18), "     O que se segue  sao alguns  dos problemas  que os nossos  criadores");
  EXPECT_EQ(Row(19), "t\x88m que resolver para entrar na nossa empresa.");
  EXPECT_EQ(Foreground(14, 5), colour::kLightGrey);
  EXPECT_EQ(hw.Row(24).substr(0, 40), "VER. 96.01           QUERES SOM?  (S/N) ");
  EXPECT_EQ(Foreground(24, 0), colour::kGreen);
  for (int row : {0, 7, 9, 13, 16, 17, 20, 23}) EXPECT_EQ(Row(row), "") << row;
  EXPECT_EQ(hw.screen.CursorColumn(), 40);
  EXPECT_EQ(title_calls, 0);
}

TEST_F(MainProgramTest, SecondQuestionScrollsThePageOneMoreRow) {
  hw.keys.Type("S");
  PlayUntilKeysRunOut([&] { program.Run(); });
  EXPECT_EQ(Row(7), std::string("     ") + std::string(kCreditLine));
  EXPECT_EQ(hw.Row(23).substr(0, 40), "VER. 96.01           QUERES SOM?  (S/N) ");
  EXPECT_EQ(hw.Row(24).substr(0, 40), "                     QUERES COR?  (S/N) ");
  EXPECT_EQ(Foreground(24, 21), colour::kGreen);
}

TEST_F(MainProgramTest, SoundOnAndColourOffLeaveEveryScreenGrey) {
  hw.keys.Type("sN");
  PlayUntilKeysRunOut([&] { program.Run(); });
  EXPECT_TRUE(pc.SoundOn());
  EXPECT_FALSE(pc.ColourOn());
  EXPECT_EQ(title_calls, 1);
  ExpectMenu({"  1 - Travessia2", "  2 - Divisao2", "  3 - Cavalos", "  4 - Rainhas", "  5 - Permuta"});
  for (int row = 0; row < TextScreen::kRows; ++row) {
    for (int column = 0; column < TextScreen::kColumns; ++column) {
      ASSERT_EQ(hw.CellAt(row, column).attribute, Attribute::Make(colour::kLightGrey, colour::kBlack))
          << column << "," << row;
    }
  }
}

TEST_F(MainProgramTest, OtherKeysAtTheQuestionsClickAndAreIgnored) {
  hw.keys.Type("x1 ").Escape().Up().F(1).Type("n");
  PlayUntilKeysRunOut([&] { program.Run(); });
  EXPECT_FALSE(pc.SoundOn());
  EXPECT_EQ(KeyClicks(), 7);  // six ignored keys and the answer; after it, sound is off
  EXPECT_EQ(hw.Row(23).substr(0, 40), "VER. 96.01           QUERES SOM?  (S/N) ");
  EXPECT_EQ(hw.Row(24).substr(0, 40), "                     QUERES COR?  (S/N) ");
}

TEST_F(MainProgramTest, MenuWithFiveEntriesColoursItsHeadingAndPrompt) {
  hw.keys.Type("SS");
  PlayUntilKeysRunOut([&] { program.Run(); });
  ExpectMenu({"  1 - Travessia2", "  2 - Divisao2", "  3 - Cavalos", "  4 - Rainhas", "  5 - Permuta"});
  EXPECT_EQ(Foreground(14, 1), colour::kGreen);
  EXPECT_EQ(Foreground(16, 2), colour::kLightGrey);
  EXPECT_EQ(Foreground(24, 0), colour::kGreen);
}

TEST_F(MainProgramTest, SolvedEntriesDisappearFromTheMenu) {
  hw.keys.Type("SS2").Type("5").Type("7a").Escape().Down().Type("13");
  PlayUntilKeysRunOut([&] { program.Run(); });
  ExpectMenu({"  4 - Rainhas"});
  EXPECT_EQ(program.SolvedMarks(), "xxx4x");
  EXPECT_EQ(driver_calls, (std::array<int, 6>{0, 1, 1, 1, 0, 1}));
}

TEST_F(MainProgramTest, AHiddenEntryCanBeChosenAgain) {
  hw.keys.Type("SS1").Type("1");
  PlayUntilKeysRunOut([&] { program.Run(); });
  EXPECT_EQ(driver_calls[1], 2);
  EXPECT_EQ(program.SolvedMarks(), "x2345");
  ExpectMenu({"  2 - Divisao2", "  3 - Cavalos", "  4 - Rainhas", "  5 - Permuta"});
}

TEST_F(MainProgramTest, EntrySixShowsItsPageWhateverTheProgress) {
  for (std::string_view before : {"", "1234"}) {
    SCOPED_TRACE(before);
    HeadlessPc machine;
    Pc local(machine.AsDevices());
    MainProgram run(local, kInstantProblems, CountingTitle);
    machine.keys.Type("SS").Type(before).Type("6");
    EXPECT_THROW(run.Run(), KeysExhausted);
    EXPECT_EQ(machine.Row(20).substr(0, 51), "   Primeiro tens que acabar os outros problemas.   ");
    for (int row = 0; row < TextScreen::kRows; ++row) {
      if (row != 20) {
        EXPECT_EQ(machine.Row(row), std::string(80, ' ')) << row;
      }
    }
  }
  hw.keys.Type("SS6x");
  PlayUntilKeysRunOut([&] { program.Run(); });
  ExpectMenu({"  1 - Travessia2", "  2 - Divisao2", "  3 - Cavalos", "  4 - Rainhas", "  5 - Permuta"});
}

TEST_F(MainProgramTest, EntryZeroEndsAtOnceEvenWithProblemsSolved) {
  hw.keys.Type("SS124").Type("0");
  EXPECT_EQ(program.Run(), 0);
  EXPECT_EQ(hw.keys.Pending(), 0u);
  for (int row = 0; row < TextScreen::kRows; ++row) EXPECT_EQ(Row(row), "") << row;
}

TEST_F(MainProgramTest, FinalScreenFollowsTheFifthProblemAtOnce) {
  hw.keys.Type("SS53142");
  PlayUntilKeysRunOut([&] { program.Run(); });
  EXPECT_EQ(Row(2), std::string("     ") + std::string(kCreditLine));
  EXPECT_EQ(Foreground(2, 5), colour::kLightBlue);
  EXPECT_EQ(Row(8), "     Parabens!!");
  EXPECT_EQ(Row(9), "     Conseguiste resolver todos os problemas.");
  EXPECT_EQ(Row(12), "     Se souberes de problemas bons para estes programas escreve para:");
  for (int row = 14; row <= 17; ++row) {
    EXPECT_EQ(hw.Row(row).substr(0, 5), "     ");
    EXPECT_NE(Row(row), "") << row;
  }
  EXPECT_EQ(Row(19), "     Ja' esta' disponivel o KORVANE3.");
  for (int row : {0, 1, 3, 7, 10, 11, 13, 18, 20, 21, 22, 23, 24}) EXPECT_EQ(Row(row), "") << row;

  hw.keys.Type(" ");
  HeadlessPc machine;
  Pc local(machine.AsDevices());
  MainProgram run(local, kInstantProblems, CountingTitle);
  machine.keys.Type("SS53142 ");
  EXPECT_EQ(run.Run(), 0);
  for (int row = 0; row < TextScreen::kRows; ++row) EXPECT_EQ(machine.Row(row), std::string(80, ' ')) << row;
}

}  // namespace
}  // namespace problemas::testing
