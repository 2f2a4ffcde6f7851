// Travessia played through the headless PC: the river scene, the moves, the turns and their verdicts, in
// Portuguese and in English.

#include <array>
#include <cstdint>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "click_identity.hpp"
#include "headless_fixture.hpp"
#include "pc/pages.hpp"
#include "platform/translation.hpp"
#include "problems/travessia/crossing.hpp"
#include "problems/travessia/travessia.hpp"
#include "problems/travessia/travessia_driver.hpp"
#include "solutions.hpp"

namespace problemas::testing {
namespace {

// The scene's fixed rows, as the player sees them (trailing blanks trimmed). ▓ is code 178.
constexpr std::string_view kRow20 =
    "▓0▓▓1▓▓▓▓2▓▓▓▓3▓▓▓▓▓▓▓ssssssssssssssssssssssssssssssssssss▓▓▓▓0▓▓1▓▓▓▓2▓▓▓▓3▓▓▓"_cp437;
constexpr std::string_view kRow21 =
    "▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓ssssssssssssssssssssssssssssssssssss▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓"_cp437;
constexpr std::string_view kRow22 =
    "▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓"_cp437;
constexpr std::string_view kHelpBar = "   1,2,3 - COLOCAR/RETIRAR    SPACE - ATRAVESSAR";
constexpr std::string_view kAllLabels = "- -50Kg-50Kg-100K-";
constexpr std::string_view kNoLabels = "- -    -    -    -";
constexpr std::string_view kLoadPrompt = "     QUE PONHO NO BARCO ?";
constexpr std::string_view kUnloadPrompt = "     QUE TIRO DO BARCO ?";

// The boat's left column at each bank.
constexpr int kBoatLeft = 21;
constexpr int kBoatRight = 46;

// The boat picture with its seats, e.g. Boat("o O") for son 1 and the father.
std::string Boat(std::string_view seats) {
  return std::string(" \\__") + seats[0] + "_" + seats[1] + "_" + seats[2] + "__/ ";
}

// Row 19 exactly: the two label rows and the boat at `column`, nothing else between them.
std::string LabelRow(std::string_view left, std::string_view right, int column, std::string_view seats) {
  std::string row(80, ' ');
  row.replace(0, 18, left);
  row.replace(61, 18, right);
  row.replace(static_cast<std::size_t>(column), 13, Boat(seats));
  return row;
}

class TravessiaTest : public HeadlessTest {
 protected:
  using Screen = std::array<std::string, TextScreen::kRows>;  // rows, trailing blanks trimmed

  void SetUp() override {
    // The menu leaves the screen in light grey on black.
    pc.SetColour(colour::kLightGrey);
    pc.SetBackground(colour::kBlack);
    hw.keys.before_read = [this] { reads.push_back(Snapshot()); };
  }

  Screen Snapshot() const {
    Screen screen;
    for (int row = 0; row < TextScreen::kRows; ++row) screen[static_cast<std::size_t>(row)] = Row(row);
    return screen;
  }

  // Plays Travessia with the keys; true when the driver returned, false when it wanted more keys.
  bool Play(std::string_view keys) {
    hw.keys.Type(keys);
    try {
      RunTravessia(pc);
      return true;
    } catch (const KeysExhausted&) {
      return false;
    }
  }

  void ExpectScene(std::string_view left, std::string_view right, int column, std::string_view seats) {
    EXPECT_EQ(hw.Row(19), LabelRow(left, right, column, seats));
    EXPECT_EQ(Row(20), kRow20);
    EXPECT_EQ(Row(21), kRow21);
    EXPECT_EQ(Row(22), kRow22);
    EXPECT_EQ(Row(23), kHelpBar);
  }

  // What the screen showed at every key byte read, in order.
  std::vector<Screen> reads;
};

// --- The river scene and the moves, on the state itself ---------------------------------------------

TEST_F(TravessiaTest, StartSceneHasEveryoneLeftAndTheEmptyBoatRight) {
  Crossing crossing(pc);
  pc.ClearScreen();
  crossing.DrawRiver();

  ExpectScene(kAllLabels, kNoLabels, kBoatRight, "   ");
  EXPECT_EQ(Text(19, 46, 13), " \\__ _ _ __/ ");

  for (int column = 0; column < 79; ++column) {
    const bool water = column >= 22 && column <= 57;
    for (int row = 20; row <= 21; ++row) {
      EXPECT_EQ(Foreground(row, column), water ? colour::kLightGrey : colour::kGreen) << column << "," << row;
      EXPECT_EQ(Background(row, column), water ? colour::kBlue : colour::kBlack) << column << "," << row;
    }
    EXPECT_EQ(Foreground(22, column), colour::kGreen);
    EXPECT_EQ(Background(22, column), colour::kBlack);
  }
  EXPECT_EQ(hw.CellAt(20, 79).glyph, ' ');
  for (int column = 0; column < TextScreen::kColumns; ++column) {
    EXPECT_EQ(Foreground(23, column), colour::kBlack) << column;
    EXPECT_EQ(Background(23, column), colour::kGreen) << column;
    EXPECT_EQ(Foreground(19, column), colour::kLightGrey) << column;
    EXPECT_EQ(Background(19, column), colour::kBlack) << column;
  }
  // Every drawing returns to the resting attribute; nothing has scrolled.
  EXPECT_EQ(hw.screen.CurrentAttribute(), Attribute::Make(colour::kLightGrey, colour::kBlack));
  EXPECT_EQ(Row(0), "");
  EXPECT_EQ(Row(24), "");
}

TEST_F(TravessiaTest, MovesBetweenBankAndBoatRedrawTheScene) {
  Crossing crossing(pc);
  crossing.Arrange("XXX", "   ", "   ", Crossing::kLeftBank);
  crossing.PutInBoat('3');
  EXPECT_EQ(Marks(crossing.Places(-1)), "XX ");
  EXPECT_EQ(Marks(crossing.Places(0)), "  X");
  EXPECT_EQ(hw.Row(19), LabelRow("- -50Kg-50Kg-    -", kNoLabels, kBoatLeft, "  O"));

  crossing.PutInBoat('1');
  EXPECT_EQ(hw.Row(19), LabelRow("- -    -50Kg-    -", kNoLabels, kBoatLeft, "o O"));

  crossing.Arrange(Marks(crossing.Places(-1)), Marks(crossing.Places(0)), Marks(crossing.Places(1)),
                   Crossing::kRightBank);
  pc.ClearScreen();
  crossing.TakeOutOfBoat('3');
  EXPECT_EQ(Marks(crossing.Places(0)), "X  ");
  EXPECT_EQ(Marks(crossing.Places(1)), "  X");
  EXPECT_EQ(hw.Row(19), LabelRow("- -    -50Kg-    -", "- -    -    -100K-", kBoatRight, "o  "));
}

TEST_F(TravessiaTest, KeyOfAPersonWhoIsNotThereChangesNothing) {
  struct Case {
    bool put;  // PutInBoat, else TakeOutOfBoat
    std::uint8_t key;
    int boat_side;
    std::string_view left, boat, right;
  };
  const Case cases[] = {
      {true, '1', Crossing::kRightBank, "XXX", "   ", "   "},   // on the other bank
      {true, '2', Crossing::kLeftBank, "X X", " X ", "   "},    // already in the boat
      {true, '3', Crossing::kLeftBank, "X  ", "   ", " XX"},    // across the river
      {false, '1', Crossing::kLeftBank, "XXX", "   ", "   "},   // the boat is empty
      {false, '3', Crossing::kRightBank, "   ", "XX ", "  X"},  // on the bank, not in the boat
  };
  for (const Case& c : cases) {
    Crossing crossing(pc);
    crossing.Arrange(c.left, c.boat, c.right, c.boat_side);
    const std::string places[] = {std::string(Marks(crossing.Places(-1))), std::string(Marks(crossing.Places(0))),
                                  std::string(Marks(crossing.Places(1)))};
    const std::uint64_t cells = hw.screen.CellsWritten();

    if (c.put) {
      crossing.PutInBoat(c.key);
    } else {
      crossing.TakeOutOfBoat(c.key);
    }
    for (int where = -1; where <= 1; ++where) EXPECT_EQ(Marks(crossing.Places(where)), places[where + 1]) << c.key;
    EXPECT_EQ(hw.screen.CellsWritten(), cells) << "no redraw for key " << c.key;
  }
}

TEST_F(TravessiaTest, FatherWithASonOverloadsTheBoat) {
  struct Case {
    std::string_view boat;
    bool overloaded;
  };
  const Case cases[] = {
      {" XX", true},  {"X X", true},  {"XXX", true},  {"XX ", false},
      {"X  ", false}, {" X ", false}, {"  X", false}, {"   ", false},
  };
  for (const Case& c : cases) {
    Crossing crossing(pc);
    std::string left(3, ' ');
    for (int person = 1; person <= 3; ++person) {
      left[static_cast<std::size_t>(person - 1)] = c.boat[static_cast<std::size_t>(person - 1)] == 'X' ? ' ' : 'X';
    }
    crossing.Arrange(left, c.boat, "   ", Crossing::kRightBank);
    EXPECT_EQ(crossing.Overloaded(), c.overloaded) << '"' << c.boat << '"';
    EXPECT_FALSE(crossing.Solved());
  }
}

TEST_F(TravessiaTest, GlideLeavesOnlyTheBoatOnItsRow) {
  Crossing crossing(pc);
  crossing.Arrange("XXX", "   ", "   ", Crossing::kLeftBank);
  crossing.PutInBoat('1');
  crossing.PutInBoat('2');

  crossing.CrossRiver();
  EXPECT_EQ(crossing.BoatSide(), Crossing::kRightBank);
  EXPECT_EQ(hw.Row(19), LabelRow("- -    -    -100K-", kNoLabels, kBoatRight, "oo "));

  crossing.CrossRiver();
  EXPECT_EQ(crossing.BoatSide(), Crossing::kLeftBank);
  EXPECT_EQ(hw.Row(19), LabelRow("- -    -    -100K-", kNoLabels, kBoatLeft, "oo "));
  // Writing takes no time: the glide has no pause.
  EXPECT_EQ(hw.clock.Now(), 0);
}

// --- The driver ---------------------------------------------------------------------------------------

TEST_F(TravessiaTest, PageIsWrittenAtOnceFromTheBottom) {
  pc.SetColour(colour::kCyan);
  pc.MoveTo(0, 0);
  pc.Write("WHAT THE MENU LEFT");
  EXPECT_FALSE(Play(""));

  ASSERT_EQ(reads.size(), 1u);
  const Screen expected = {"",
                           "",
                           "",
                           "",
                           "",
                           "",
                           "",
                           "",
                           "",
                           "",
                           "",
                           "",
                           "",
                           "",
                           "",
                           ">TRAVESSIA",
                           "",
                           "",
                           ">TENS UM PAI E DOIS FILHOS.",
                           " TRANSPORTA-OS PARA A OUTRA MARGEM...",
                           "",
                           ">YOU HAVE A FATHER AND TWO SONS.",
                           " CROSS THE RIVER...",
                           "",
                           "PRIME UMA TECLA"};
  EXPECT_EQ(reads[0], expected);
  EXPECT_EQ(Foreground(15, 0), colour::kGreen);
  EXPECT_EQ(Foreground(18, 0), colour::kLightGrey);
  EXPECT_EQ(Foreground(22, 0), colour::kLightGrey);
  EXPECT_EQ(Foreground(24, 0), colour::kGreen);
  // The blank ends of the rows keep the colour in force when each row scrolled in: the menu's up to the
  // title's row, green for the title's three line breaks (the first line is written into the last of
  // them), light grey for the rest.
  for (int row = 0; row < TextScreen::kRows; ++row) {
    EXPECT_EQ(Foreground(row, 79), row <= 15 ? colour::kCyan : row <= 18 ? colour::kGreen : colour::kLightGrey) << row;
    EXPECT_EQ(Background(row, 79), colour::kBlack) << row;
  }
  EXPECT_EQ(hw.screen.CursorRow(), 24);
  EXPECT_EQ(hw.screen.CursorColumn(), 16);
  // No typewriter: the prompt beep is the only sound and the only pause before the key.
  EXPECT_EQ(hw.clock.Now(), 100);
  EXPECT_EQ(hw.speaker.Events(), (std::vector<SpeakerEvent>{{0, 400}, {100, 0}}));
}

TEST_F(TravessiaTest, FirstTurnFindsTheEmptyBoatAtTheLeftBank) {
  EXPECT_FALSE(Play(" "));

  // Unloading is skipped: the loading prompt comes at once.
  ASSERT_EQ(reads.size(), 2u);
  EXPECT_EQ(reads[1][9], kLoadPrompt);
  ExpectScene(kAllLabels, kNoLabels, kBoatLeft, "   ");
  for (int row = 0; row < TextScreen::kRows; ++row) {
    if (row != 9 && (row < 19 || row > 23)) {
      EXPECT_EQ(Row(row), "") << row;
    }
  }
}

TEST_F(TravessiaTest, FiveCrossingsSolveItAndTheEmptyBoatGoesBack) {
  // Both sons over, one back, the father over, the other son back, both sons over (each key told in
  // tests/solutions.txt); then a key after the fanfare.
  ASSERT_TRUE(Play(" " + SolutionKeys("travessia") + " "));
  EXPECT_EQ(hw.keys.Pending(), 0u);

  std::vector<std::string> prompts;
  for (const Screen& screen : reads) prompts.push_back(screen[9]);
  const std::string L(kLoadPrompt), U(kUnloadPrompt);
  const std::vector<std::string> expected = {
      "", L, L, L, U, U, L, U, L, L, U, L, L, U, L, U, U, L, "PARABENS!!        PRIME UMA TECLA"};
  EXPECT_EQ(prompts, expected);

  // At the fanfare everybody stands on the right bank beside the empty boat.
  EXPECT_EQ(reads.back()[19], LabelRow(kNoLabels, kAllLabels, kBoatRight, "   ").substr(0, 79));

  // The last glide took the empty boat back; the message is wiped.
  ExpectScene(kNoLabels, kAllLabels, kBoatLeft, "   ");
  EXPECT_EQ(Row(9), "");
  // 17 key clicks, two prompt beeps and the fanfare, nothing else.
  EXPECT_EQ(hw.clock.Now(), 17 * 10 + 2 * 100 + 4346);
  EXPECT_EQ(hw.speaker.CurrentHz(), 0);
}

TEST_F(TravessiaTest, OverloadEndsTheTurnAndRestartsFromThePage) {
  // Son 1 and the father board; son 2 is still asked about; SPACE ends the turn.
  EXPECT_FALSE(Play(" 13 xy"));

  ASSERT_EQ(reads.size(), 7u);
  EXPECT_EQ(reads[3][9], kLoadPrompt);
  // The verdict comes before any crossing.
  const Screen& verdict = reads[4];
  EXPECT_EQ(verdict[9], "PESO A MAIS! TENTA OUTRA VEZ.         PRIME UMA TECLA");
  EXPECT_EQ(verdict[19], LabelRow("- -    -50Kg-    -", kNoLabels, kBoatLeft, "o O").substr(0, 79));
  // A key brings the page back, and after it everything starts again.
  EXPECT_EQ(reads[5][15], ">TRAVESSIA");
  EXPECT_EQ(reads[5][24], "PRIME UMA TECLA");
  EXPECT_EQ(reads[6][9], kLoadPrompt);
  ExpectScene(kAllLabels, kNoLabels, kBoatLeft, "   ");
}

TEST_F(TravessiaTest, AnyKeyButAPersonEndsAPhaseLikeSpace) {
  const std::vector<std::string> enders = {" ", "\x1b", "\r", std::string("\0H", 2), "a", "0", "4"};
  for (const std::string& ender : enders) {
    reads.clear();
    // Both sons board and the key ends loading: they cross. At the right bank the key ends unloading,
    // nobody is there to board, so they cross back.
    EXPECT_FALSE(Play(" 12" + ender + ender));

    bool crossed_right = false;
    ASSERT_FALSE(reads.empty());
    EXPECT_EQ(reads[0][15], ">TRAVESSIA");
    for (std::size_t read = 1; read < reads.size(); ++read) {
      const Screen& screen = reads[read];
      crossed_right |= screen[9] == kUnloadPrompt &&
                       screen[19] == LabelRow("- -    -    -100K-", kNoLabels, kBoatRight, "oo ").substr(0, 79);
      EXPECT_NE(screen[15], ">TRAVESSIA") << "restarted by key " << int(ender[0]);
    }
    EXPECT_TRUE(crossed_right) << "key " << int(ender[0]);
    EXPECT_EQ(Row(9), kUnloadPrompt) << "key " << int(ender[0]);
    EXPECT_EQ(hw.Row(19), LabelRow("- -    -    -100K-", kNoLabels, kBoatLeft, "oo ")) << int(ender[0]);
  }
}

TEST_F(TravessiaTest, EmptyBoatNeverCrosses) {
  EXPECT_FALSE(Play("  \x1b"));

  ASSERT_EQ(reads.size(), 4u);
  for (std::size_t read = 1; read < reads.size(); ++read) {
    EXPECT_EQ(reads[read][9], kLoadPrompt) << read;
    EXPECT_EQ(reads[read][19], LabelRow(kAllLabels, kNoLabels, kBoatLeft, "   ").substr(0, 79)) << read;
  }
}

TEST_F(TravessiaTest, PersonKeyThatDoesNotApplyAsksAgain) {
  // Son 1 boards; his key again, then at the other bank the father's key at the unloading prompt.
  EXPECT_FALSE(Play(" 11 3"));

  ASSERT_EQ(reads.size(), 6u);
  EXPECT_EQ(reads[3][9], kLoadPrompt);
  EXPECT_EQ(reads[3], reads[2]);
  EXPECT_EQ(reads[5][9], kUnloadPrompt);
  EXPECT_EQ(reads[5], reads[4]);
  EXPECT_EQ(reads[5][19], LabelRow("- -    -50Kg-100K-", kNoLabels, kBoatRight, "o  ").substr(0, 79));
}

TEST_F(TravessiaTest, WithoutColourTheSceneStaysGreyOnBlack) {
  pc.SetColourOn(false);
  EXPECT_FALSE(Play(" 1"));

  ASSERT_EQ(reads.size(), 3u);
  ExpectScene("- -    -50Kg-100K-", kNoLabels, kBoatLeft, "o  ");
  for (int row = 0; row < TextScreen::kRows; ++row) {
    for (int column = 0; column < TextScreen::kColumns; ++column) {
      ASSERT_EQ(hw.CellAt(row, column).attribute, Attribute::Make(colour::kLightGrey, colour::kBlack))
          << column << "," << row;
    }
  }
}

// --- In English -----------------------------------------------------------------------------------------

// Travessia's Portuguese words (those that are not English words too), as whole words in any case.
const std::regex& PortugueseWords() {
  static const std::regex kWords(
      R"(\b(tiro|ponho|barco|prime|tecla|parabens|peso|mais|tenta|outra|vez|colocar|retirar|atravessar|tens|pai)"
      R"(|dois|filhos?|transporta|os|para|margem|ninguém|rio|atravessa|sai|não|está|nesta|com|esquerda|direita)"
      R"(|que|regras|teclas|passo|seguinte)\b)",
      std::regex::icase);
  return kWords;
}

constexpr std::string_view kEnglishLoadPrompt = "     WHO BOARDS THE BOAT ?";
constexpr std::string_view kEnglishUnloadPrompt = "     WHO LEAVES THE BOAT ?";
constexpr std::string_view kEnglishHelpBar = "   1,2,3 - PUT IN/TAKE OUT    SPACE - CROSS";

class TravessiaInEnglishTest : public TravessiaTest {
 protected:
  // What a read offered besides its screen.
  struct Offer {
    std::vector<PointerTarget> targets;
    int cursor_column;
  };

  void SetUp() override {
    ASSERT_TRUE(SetLanguage("en"));
    TravessiaTest::SetUp();
    hw.keys.before_read = [this] {
      reads.push_back(Snapshot());
      offers.push_back({hw.keys.OfferedTargets(), hw.screen.CursorColumn()});
    };
  }
  void TearDown() override { SetLanguage(kOriginalLanguage); }

  bool PlayAfresh(std::string_view keys) {
    reads.clear();
    offers.clear();
    return Play(keys);
  }

  // Every read so far: no Portuguese word on its screen, none in what its targets say.
  void ExpectNoPortuguese() const {
    for (std::size_t read = 0; read < reads.size(); ++read) {
      for (const std::string& row : reads[read])
        EXPECT_FALSE(std::regex_search(row, PortugueseWords())) << read << ": " << row;
      for (const PointerTarget& target : offers[read].targets) {
        EXPECT_FALSE(std::regex_search(target.name, PortugueseWords())) << read << ": " << target.name;
      }
    }
  }

  // The cells of the words a click declares as the verdict at one read, each as "row,first..last".
  std::vector<std::string> VerdictCells(std::size_t read) const {
    std::vector<std::string> cells;
    for (const PointerTarget& target : offers[read].targets) {
      if (target.role != TargetRole::kVerdict || !target.name.empty()) continue;
      cells.push_back(std::to_string(target.area.top_row) + "," + std::to_string(target.area.left_column) + ".." +
                      std::to_string(target.area.right_column));
    }
    return cells;
  }

  std::vector<Offer> offers;  // at every key read, with `reads`
};

TEST_F(TravessiaInEnglishTest, SolvedInEnglishWithEveryFieldWhereThePortugueseOneStands) {
  ASSERT_TRUE(PlayAfresh(" " + SolutionKeys("travessia") + " "));
  EXPECT_EQ(hw.keys.Pending(), 0u);
  ExpectNoPortuguese();

  // The page, written at once from the bottom: its own lines translated, the original's English lines kept.
  ASSERT_EQ(reads.size(), 19u);
  EXPECT_EQ(reads[0][15], ">TRAVESSIA (RIVER CROSSING)");
  EXPECT_EQ(reads[0][18], ">YOU HAVE A FATHER AND HIS TWO SONS.");
  EXPECT_EQ(reads[0][19], " TAKE THEM OVER TO THE OTHER BANK...");
  EXPECT_EQ(reads[0][21], ">YOU HAVE A FATHER AND TWO SONS.");
  EXPECT_EQ(reads[0][22], " CROSS THE RIVER...");
  EXPECT_EQ(reads[0][24], "PRESS A KEY");

  // The turn's prompts in the order the Portuguese ones come, each covering the other, and the success
  // message over them, its key prompt where the Portuguese one stands and the cursor behind its blanks.
  std::vector<std::string> prompts;
  for (const Screen& screen : reads) prompts.push_back(screen[9]);
  const std::string L(kEnglishLoadPrompt), U(kEnglishUnloadPrompt);
  EXPECT_EQ(prompts, (std::vector<std::string>{"", L, L, L, U, U, L, U, L, L, U, L, L, U, L, U, U, L,
                                               "WELL DONE!!       PRESS A KEY"}));
  for (std::size_t read = 1; read < reads.size(); ++read) EXPECT_EQ(reads[read][23], kEnglishHelpBar) << read;
  EXPECT_EQ(offers.back().cursor_column, 34);
  // The message's words are the verdict, not the key prompt after them.
  EXPECT_EQ(VerdictCells(reads.size() - 1), (std::vector<std::string>{"9,0..10"}));
  // The scene is the Portuguese one's: the empty boat back at the left bank, the message wiped.
  EXPECT_EQ(hw.Row(19), LabelRow(kNoLabels, kAllLabels, kBoatLeft, "   "));
  EXPECT_EQ(Row(20), kRow20);
  EXPECT_EQ(Row(22), kRow22);
  EXPECT_EQ(Row(9), "");
}

TEST_F(TravessiaInEnglishTest, HelpBarKeysAndTheSceneAreNamedInEnglish) {
  // Son 1 boards at the left bank: the bar offers the others' digits and "SPACE - CROSS" on their English
  // names, and the scene is told in English.
  EXPECT_FALSE(PlayAfresh(" 1"));
  EXPECT_EQ(TargetsOnRow(hw, 23),
            (std::vector<std::pair<std::string, std::string>>{{"2", "2"}, {"3", "3"}, {"SPACE - CROSS", " "}}));
  EXPECT_EQ(NamesSaid(offers.back().targets, TargetRole::kBoard),
            (std::vector<std::string>{"left bank, son 2 and father", "boat, at the left bank, with son 1", "river",
                                      "right bank, nobody"}));
  EXPECT_EQ(NamesSaid(offers.back().targets, TargetRole::kStatus),
            (std::vector<std::string>{"boat at the left bank, with son 1"}));
  ExpectNoPortuguese();
}

TEST_F(TravessiaInEnglishTest, ARefusedMoveAndTheOverloadAreToldInEnglish) {
  // Son 1 boards, then his key again: he is no longer on this bank.
  EXPECT_FALSE(PlayAfresh(" 11"));
  ASSERT_EQ(reads.size(), 4u);
  EXPECT_EQ(NamesSaid(offers[3].targets, TargetRole::kVerdict),
            (std::vector<std::string>{"son 1 is not on this bank"}));
  EXPECT_EQ(reads[3][9], kEnglishLoadPrompt);

  // Son 1 and the father board and set off: the verdict, its words what a click declares, the cursor
  // behind its blanks as behind the Portuguese one's.
  EXPECT_FALSE(PlayAfresh(" 13 "));
  ASSERT_EQ(reads.size(), 5u);
  EXPECT_EQ(reads[4][9], "TOO MUCH WEIGHT! TRY AGAIN.           PRESS A KEY");
  EXPECT_EQ(offers[4].cursor_column, 54);
  EXPECT_EQ(VerdictCells(4), (std::vector<std::string>{"9,0..26"}));
  ExpectNoPortuguese();
}

TEST_F(TravessiaInEnglishTest, RulesPageAsksTheQuestionsTheScreenAsks) {
  const TravessiaDriver driver(pc);
  std::string page;
  for (const std::string& row : RulesPageRows(driver.Rules())) {
    EXPECT_FALSE(std::regex_search(row, PortugueseWords())) << row;
    page += row + "\n";
  }
  EXPECT_NE(page.find("(WHO LEAVES THE BOAT ?), then"), std::string::npos) << page;
  EXPECT_NE(page.find("(WHO BOARDS THE BOAT ?); then"), std::string::npos) << page;
}

}  // namespace
}  // namespace problemas::testing
