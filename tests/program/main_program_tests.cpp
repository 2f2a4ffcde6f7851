/*
 * Runs the main program on a headless PC with scripted keys and checks what is left on the screen,
 * from the opening questions through the menu to the final page, in Portuguese and then in
 * English. Apart from the F2 test, the menu starts drivers that return solved at once, so a digit
 * from 1 to 5 in a script is one problem done. Scripts usually end early on purpose: the program
 * asks for one key more, KeysExhausted cuts the run short, and the screen stays as it was while
 * waiting. The drivers count into globals that MainProgramTest clears before each of its tests.
 */
#include "program/main_program.hpp"

#include <array>

#include "headless_fixture.hpp"
#include "language_guard.hpp"

namespace problemas::testing {
namespace {

// Stand-in drivers that count their calls and solve their problem at once.
std::array<int, 6> driver_calls{};
// The counters are globals because a driver or title receives nothing but the Pc and has nowhere
// else to keep a count. Tests outside MainProgramTest add to them too, but do not read them.
int title_calls = 0;
// Each Key makes a function of its own, so every entry counts separately. The menu digit is the
// index itself, which is why the array has six places for five problems and place 0 stays 0.
template <int Key>
ProblemEnd CountingDriver(Pc&) {
  ++driver_calls[Key];
  return ProblemEnd::kSolved;
}
void CountingTitle(Pc&) { ++title_calls; }

// The texts are the Portuguese menu rows. Under English the same entries are shown with an
// explanation added, such as "  3 - Cavalos (knights)".
constexpr std::array kInstantProblems = {
    ProblemEntry{'1', "  1 - Travessia2", CountingDriver<1>}, ProblemEntry{'2', "  2 - Divisao2", CountingDriver<2>},
    ProblemEntry{'3', "  3 - Cavalos", CountingDriver<3>},    ProblemEntry{'4', "  4 - Rainhas", CountingDriver<4>},
    ProblemEntry{'5', "  5 - Permuta", CountingDriver<5>},
};

class MainProgramTest : public HeadlessTest {
 protected:
  // Globals outlive a test, so without this reset the counts would depend on which tests ran
  // earlier in the same process.
  MainProgramTest() {
    driver_calls.fill(0);
    title_calls = 0;
  }
  MainProgram program{pc, kInstantProblems, CountingTitle};

  // Each comparison adds 0 or 1; the 400 Hz tone is what tells a key click from other sounds.
  int KeyClicks() const {
    int clicks = 0;
    for (const SpeakerEvent& event : hw.speaker.Events()) clicks += event.hz == 400;
    return clicks;
  }
  // The menu is anchored to the bottom: rows 21 to 24 are fixed and the heading moves down as
  // entries go. Five entries put the heading on row 14 and the entries on 16 to 20; a single entry
  // puts them on 18 and 20.
  void ExpectMenu(const std::vector<std::string>& entries) {
    const int m = static_cast<int>(entries.size());
    EXPECT_EQ(Row(19 - m), " PROBLEMAS DISPONIVEIS:");
    EXPECT_EQ(Row(20 - m), "");
    for (int k = 0; k < m; ++k) EXPECT_EQ(Row(21 - m + k), entries[k]);
    EXPECT_EQ(Row(21), "  6 - Ratoeira");
    EXPECT_EQ(Row(22), "  0 - abandonar");
    EXPECT_EQ(Row(23), "");
    // hw.Row keeps trailing blanks and Row drops them. The first check proves the blank after the
    // question mark, the second that nothing else follows on the row.
    EXPECT_EQ(hw.Row(24).substr(0, 12), "QUE QUERES? ");
    EXPECT_EQ(Row(24), "QUE QUERES?");
    EXPECT_EQ(hw.screen.CursorRow(), 24);
    EXPECT_EQ(hw.screen.CursorColumn(), 12);
    for (int row = 0; row < 19 - m; ++row) EXPECT_EQ(Row(row), "") << row;
  }
};

// No key is typed, so the run stops at the sound question, before the title has been called.
TEST_F(MainProgramTest, OpeningPageRestsOnItsRowsWhileTheFirstQuestionWaits) {
  PlayUntilKeysRunOut([&] { program.Run(); });
  EXPECT_EQ(Row(8), std::string("     ") + std::string(kCreditLine));
  EXPECT_EQ(Foreground(8, 5), colour::kLightBlue);
  EXPECT_EQ(Row(14), "     Este programa serve para demonstrar aos nossos clientes que o nosso");
  EXPECT_EQ(Row(15), "trabalho nao e' brincadeira.");
  EXPECT_EQ(Row(18), "     O que se segue  sao alguns  dos problemas  que os nossos  criadores");
  // The screen holds code page 437 bytes, where 0x88 is ê. The escape ends by itself, since m is
  // not a hexadecimal digit.
  EXPECT_EQ(Row(19), "t\x88m que resolver para entrar na nossa empresa.");
  EXPECT_EQ(Foreground(14, 5), colour::kLightGrey);
  EXPECT_EQ(hw.Row(24).substr(0, 40), "VER. 96.01           QUERES SOM?  (S/N) ");
  EXPECT_EQ(Foreground(24, 0), colour::kGreen);
  for (int row : {0, 7, 9, 13, 16, 17, 20, 23}) EXPECT_EQ(Row(row), "") << row;
  EXPECT_EQ(hw.screen.CursorColumn(), 40);
  EXPECT_EQ(title_calls, 0);
}

// Asking again scrolls everything up by one: the credit goes from row 8 to 7 and the first
// question from 24 to 23. The second question starts at column 21, under the first.
TEST_F(MainProgramTest, SecondQuestionScrollsThePageOneMoreRow) {
  hw.keys.Type("S");
  PlayUntilKeysRunOut([&] { program.Run(); });
  EXPECT_EQ(Row(7), std::string("     ") + std::string(kCreditLine));
  EXPECT_EQ(hw.Row(23).substr(0, 40), "VER. 96.01           QUERES SOM?  (S/N) ");
  EXPECT_EQ(hw.Row(24).substr(0, 40), "                     QUERES COR?  (S/N) ");
  EXPECT_EQ(Foreground(24, 21), colour::kGreen);
}

// The answers mix cases to show that both are accepted. Every cell is compared, blank ones
// included, and ASSERT stops at the first wrong one instead of reporting up to a whole screen of
// them.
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

// Sound is on until the question is answered, so even the "n" that turns it off clicks. Up arrives
// as two bytes, 0 and a scan code, but clicks once.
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

// 2, 5, 1 and 3 are solved in that order, with keys between them that choose nothing. SolvedMarks
// puts an x in a solved problem's place and leaves the digit of the others, so only the 4 remains.
TEST_F(MainProgramTest, SolvedEntriesDisappearFromTheMenu) {
  hw.keys.Type("SS2").Type("5").Type("7a").Escape().Down().Type("13");
  PlayUntilKeysRunOut([&] { program.Run(); });
  ExpectMenu({"  4 - Rainhas"});
  EXPECT_EQ(program.SolvedMarks(), "xxx4x");
  EXPECT_EQ(driver_calls, (std::array<int, 6>{0, 1, 1, 1, 0, 1}));
}

// Solving hides the row but leaves its key working: the driver runs twice, while the marks and the
// menu are the same as after one run.
TEST_F(MainProgramTest, AHiddenEntryCanBeChosenAgain) {
  hw.keys.Type("SS1").Type("1");
  PlayUntilKeysRunOut([&] { program.Run(); });
  EXPECT_EQ(driver_calls[1], 2);
  EXPECT_EQ(program.SolvedMarks(), "x2345");
  ExpectMenu({"  2 - Divisao2", "  3 - Cavalos", "  4 - Rainhas", "  5 - Permuta"});
}

// Checked with nothing solved and with four of the five. Each round needs a fresh machine and
// program, since progress stays with the program.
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
  // One more key leaves the page, and the menu still has all five entries: choosing 6 marks
  // nothing.
  hw.keys.Type("SS6x");
  PlayUntilKeysRunOut([&] { program.Run(); });
  ExpectMenu({"  1 - Travessia2", "  2 - Divisao2", "  3 - Cavalos", "  4 - Rainhas", "  5 - Permuta"});
}

// Run returns by itself here. Had it asked for another key after the 0, KeysExhausted would have
// failed the test.
TEST_F(MainProgramTest, EntryZeroEndsAtOnceEvenWithProblemsSolved) {
  hw.keys.Type("SS124").Type("0");
  EXPECT_EQ(program.Run(), 0);
  EXPECT_EQ(hw.keys.Pending(), 0u);
  for (int row = 0; row < TextScreen::kRows; ++row) EXPECT_EQ(Row(row), "") << row;
}

// The problems are solved out of order, and no key is typed between the last one and this screen,
// so the menu cannot have come up in between waiting for an answer.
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
  // The first run was cut short at the final screen, so a second one plays the same keys plus a
  // blank, which ends the program with 0 and a cleared screen.
  HeadlessPc machine;
  Pc local(machine.AsDevices());
  MainProgram run(local, kInstantProblems, CountingTitle);
  machine.keys.Type("SS53142 ");
  EXPECT_EQ(run.Run(), 0);
  for (int row = 0; row < TextScreen::kRows; ++row) EXPECT_EQ(machine.Row(row), std::string(80, ' ')) << row;
}

// ---------------------------------------------------------------------------------------------------------
// In English

TEST(MainProgramLanguageTest, OpeningQuestionsTakeTheLanguagesOwnAnswerLettersAndIgnoreTheOthers) {
  struct Case {
    const char* language;
    const char* keys;  // each question's ignored letter, then its answer
    bool sound;
    bool colour;
  };
  // Each ignored letter is the other language's yes. In "SYsN", English skips S, takes Y for
  // sound, skips s and takes N for colour. Were S accepted, S and Y would answer both questions
  // and colour would be on.
  const Case cases[] = {
      {"pt", "YSyN", true, false},
      {"pt", "ynYs", false, true},
      {"en", "SYsN", true, false},
      {"en", "snSy", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + c.keys);
    // Declared before the machine and the program, so it is destroyed after them and covers the
    // whole run.
    const LanguageGuard language(c.language);
    HeadlessPc machine;
    Pc local(machine.AsDevices());
    MainProgram run(local, kInstantProblems, CountingTitle);
    machine.keys.Type(c.keys);
    EXPECT_THROW(run.Run(), KeysExhausted);
    EXPECT_EQ(local.SoundOn(), c.sound);
    EXPECT_EQ(local.ColourOn(), c.colour);
    EXPECT_EQ(machine.screen.CursorRow(), 24);
    // "YOUR CHOICE? " is 13 characters long with its blank, "QUE QUERES? " 12.
    EXPECT_EQ(machine.screen.CursorColumn(), std::string_view(c.language) == "en" ? 13 : 12) << "at the menu";
  }
}

// The whole run in English, page by page: each text where its Portuguese one stands.
class MainProgramInEnglishTest : public ::testing::Test {
 protected:
  LanguageGuard language{"en"};

  // The screen of a fresh run that has been given `keys` and waits for one more.
  static TextScreen ScreenAfter(std::string_view keys) {
    HeadlessPc machine;
    Pc local(machine.AsDevices());
    MainProgram run(local, kInstantProblems, CountingTitle);
    machine.keys.Type(keys);
    EXPECT_THROW(run.Run(), KeysExhausted);
    // Returned by value, because the machine ends with this call.
    return machine.screen;
  }
  // Every row of a screen, trailing blanks removed.
  static std::vector<std::string> Rows(const TextScreen& screen) {
    std::vector<std::string> rows;
    for (int row = 0; row < TextScreen::kRows; ++row) rows.push_back(TrimmedRow(screen, row));
    return rows;
  }
  // Starts from a full screen of empty rows and fills in the ones named, so comparing with Rows
  // also proves that all the others are blank. Row numbers must be below kRows, as they index the
  // vector unchecked.
  static std::vector<std::string> RowsWith(std::initializer_list<std::pair<int, std::string>> texts) {
    std::vector<std::string> rows(TextScreen::kRows);
    for (const auto& [row, text] : texts) rows[static_cast<std::size_t>(row)] = text;
    return rows;
  }
};

TEST_F(MainProgramInEnglishTest, OpeningPageAsksItsQuestionsWhereThePortugueseOnesStand) {
  const std::string credit = "     " + std::string(kCreditLine);
  EXPECT_EQ(Rows(ScreenAfter("")),
            RowsWith({{8, credit},
                      {14, "     This program is here to show our clients that our work is no"},
                      {15, "joke."},
                      {18, "     What follows are some of the problems our developers have to solve"},
                      {19, "to get into our company."},
                      {24, "VER. 96.01           WANT SOUND?  (Y/N)"}}));
  const TextScreen second = ScreenAfter("Y");
  EXPECT_EQ(second.RowText(23).substr(0, 40), "VER. 96.01           WANT SOUND?  (Y/N) ");
  // COLOUR is one letter longer than SOUND and has one blank less after it, so both questions end
  // at column 40.
  EXPECT_EQ(second.RowText(24).substr(0, 40), "                     WANT COLOUR? (Y/N) ");
  EXPECT_EQ(second.CursorColumn(), 40);
}

TEST_F(MainProgramInEnglishTest, MenuEntrySixAndTheFinalScreen) {
  // With 2 and 4 solved three entries remain, which puts the heading on row 16 and the entries on
  // 18 to 20.
  EXPECT_EQ(Rows(ScreenAfter("YY24")), RowsWith({{16, " AVAILABLE PROBLEMS:"},
                                                 {18, "  1 - Travessia2 (river crossing)"},
                                                 {19, "  3 - Cavalos (knights)"},
                                                 {20, "  5 - Permuta (swap the blocks)"},
                                                 {21, "  6 - Ratoeira (mousetrap)"},
                                                 {22, "  0 - quit"},
                                                 {24, "YOUR CHOICE?"}}));
  EXPECT_EQ(Rows(ScreenAfter("YY6")), RowsWith({{20, "   First you have to finish the other problems."}}));
  const std::string credit = "     " + std::string(kCreditLine);
  EXPECT_EQ(Rows(ScreenAfter("YY12345")),
            RowsWith({{2, credit},
                      {8, "     Congratulations!!"},
                      {9, "     You have solved every problem."},
                      {12, "     If you know of good problems for these programs, write to:"},
                      {14, "     TelBrix Corporation"},
                      {15, "     P.O. Box 1996"},
                      {16, "     4000 Porto"},
                      {17, "     Portugal"},
                      {19, "     KORVANE3 is now available."}}));
}

TEST(MainProgramLanguageTest, F2sQuestionGoesBackToTheMenuOnTheLanguagesYes) {
  struct Case {
    const char* language;
    const char* answers;  // the opening questions' answers, then F2's
    bool back_at_menu;
    const char* prompt;
  };
  const Case cases[] = {
      {"en", "YYY", true, "YOUR CHOICE?"},
      {"en", "YYS", false, "YOUR CHOICE?"},
      {"pt", "SSS", true, "QUE QUERES?"},
      {"pt", "SSY", false, "QUE QUERES?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + c.answers);
    const LanguageGuard language(c.language);
    HeadlessPc machine;
    Pc local(machine.AsDevices());
    // The real problems are needed here, because F2 is pressed inside a running one.
    MainProgram run(local, StandardProblems(), [](Pc&) {});
    // Cavalos, past its instruction page, then F2 at its first prompt.
    const std::string_view answers = c.answers;
    machine.keys.Type(answers.substr(0, 2)).Type("3 ").F(2).Type(answers.substr(2));
    EXPECT_THROW(run.Run(), KeysExhausted);
    EXPECT_EQ(TrimmedRow(machine.screen, 24) == c.prompt, c.back_at_menu);
    // An x also stands for the problem being played. With the wrong letter the keys run out while
    // Cavalos is still running, giving "12x45"; going back to the menu unsolved restores its 3.
    EXPECT_EQ(run.SolvedMarks(), c.back_at_menu ? "12345" : "12x45");
  }
}

}  // namespace
}  // namespace problemas::testing
