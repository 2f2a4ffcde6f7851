// Travessia played through the headless PC: the river scene, the moves, the turns and their verdicts.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "headless_fixture.hpp"
#include "problems/travessia/crossing.hpp"
#include "problems/travessia/travessia.hpp"

namespace problemas::testing {
namespace {

// The scene's fixed rows, as the player sees them (trailing blanks trimmed). ▓ is code 178.
constexpr std::string_view kRow21 =
    "▓0▓▓1▓▓▓▓2▓▓▓▓3▓▓▓▓▓▓▓ssssssssssssssssssssssssssssssssssss▓▓▓▓0▓▓1▓▓▓▓2▓▓▓▓3▓▓▓"_cp437;
constexpr std::string_view kRow22 =
    "▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓ssssssssssssssssssssssssssssssssssss▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓"_cp437;
constexpr std::string_view kRow23 =
    "▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓"_cp437;
constexpr std::string_view kHelpBar = "   1,2,3 - COLOCAR/RETIRAR    SPACE - ATRAVESSAR";
constexpr std::string_view kAllLabels = "- -50Kg-50Kg-100K-";
constexpr std::string_view kNoLabels = "- -    -    -    -";
constexpr std::string_view kLoadPrompt = "     QUE PONHO NO BARCO ?";
constexpr std::string_view kUnloadPrompt = "     QUE TIRO DO BARCO ?";

constexpr int kBoatLeft = 22;
constexpr int kBoatRight = 47;

// The boat picture with its seats, e.g. Boat("o O") for son 1 and the father.
std::string Boat(std::string_view seats) {
  return std::string(" \\__") + seats[0] + "_" + seats[1] + "_" + seats[2] + "__/ ";
}

// Row 20 exactly: the two label rows and the boat at `column`, nothing else between them.
std::string LabelRow(std::string_view left, std::string_view right, int column, std::string_view seats) {
  std::string row(80, ' ');
  row.replace(0, 18, left);
  row.replace(61, 18, right);
  row.replace(static_cast<std::size_t>(column - 1), 13, Boat(seats));
  return row;
}

void SetMarks(Place& place, std::string_view marks) {
  for (int person = 1; person <= 3; ++person) place[person] = marks[static_cast<std::size_t>(person - 1)];
}

class TravessiaTest : public HeadlessTest {
 protected:
  using Screen = std::array<std::string, 26>;  // 1-based rows, trailing blanks trimmed

  void SetUp() override {
    // The menu leaves the screen in light grey on black.
    pc.SetColour(7);
    pc.SetBackground(0);
    hw.keys.before_read = [this] { reads.push_back(Snapshot()); };
  }

  Screen Snapshot() const {
    Screen screen;
    for (int row = 1; row <= 25; ++row) screen[static_cast<std::size_t>(row)] = Row(row);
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
    EXPECT_EQ(hw.Row(20), LabelRow(left, right, column, seats));
    EXPECT_EQ(Row(21), kRow21);
    EXPECT_EQ(Row(22), kRow22);
    EXPECT_EQ(Row(23), kRow23);
    EXPECT_EQ(Row(24), kHelpBar);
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
  EXPECT_EQ(Text(47, 20, 13), " \\__ _ _ __/ ");

  for (int column = 1; column <= 79; ++column) {
    const bool water = column >= 23 && column <= 58;
    for (int row = 21; row <= 22; ++row) {
      EXPECT_EQ(Foreground(column, row), water ? 7 : 2) << column << "," << row;
      EXPECT_EQ(Background(column, row), water ? 1 : 0) << column << "," << row;
    }
    EXPECT_EQ(Foreground(column, 23), 2);
    EXPECT_EQ(Background(column, 23), 0);
  }
  EXPECT_EQ(hw.CellAt(80, 21).glyph, ' ');
  for (int column = 1; column <= 80; ++column) {
    EXPECT_EQ(Foreground(column, 24), 0) << column;
    EXPECT_EQ(Background(column, 24), 2) << column;
    EXPECT_EQ(Foreground(column, 20), 7) << column;
    EXPECT_EQ(Background(column, 20), 0) << column;
  }
  // Every drawing returns to the resting attribute; nothing has scrolled.
  EXPECT_EQ(hw.screen.CurrentAttribute(), Attribute::Make(7, 0));
  EXPECT_EQ(Row(1), "");
  EXPECT_EQ(Row(25), "");
}

TEST_F(TravessiaTest, MovesBetweenBankAndBoatRedrawTheScene) {
  Crossing crossing(pc);
  crossing.BoatSide = Crossing::kLeftBank;
  crossing.PutInBoat('3');
  EXPECT_EQ(Marks(crossing.Places[-1]), "XX ");
  EXPECT_EQ(Marks(crossing.Places[0]), "  X");
  EXPECT_EQ(hw.Row(20), LabelRow("- -50Kg-50Kg-    -", kNoLabels, kBoatLeft, "  O"));

  crossing.PutInBoat('1');
  EXPECT_EQ(hw.Row(20), LabelRow("- -    -50Kg-    -", kNoLabels, kBoatLeft, "o O"));

  crossing.BoatSide = Crossing::kRightBank;
  pc.ClearScreen();
  crossing.TakeOutOfBoat('3');
  EXPECT_EQ(Marks(crossing.Places[0]), "X  ");
  EXPECT_EQ(Marks(crossing.Places[1]), "  X");
  EXPECT_EQ(hw.Row(20), LabelRow("- -    -50Kg-    -", "- -    -    -100K-", kBoatRight, "o  "));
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
    crossing.BoatSide = c.boat_side;
    SetMarks(crossing.Places[-1], c.left);
    SetMarks(crossing.Places[0], c.boat);
    SetMarks(crossing.Places[1], c.right);
    const auto places = crossing.Places;
    const std::uint64_t cells = hw.screen.CellsWritten();

    if (c.put) {
      crossing.PutInBoat(c.key);
    } else {
      crossing.TakeOutOfBoat(c.key);
    }
    EXPECT_EQ(crossing.Places, places) << c.key;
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
    SetMarks(crossing.Places[0], c.boat);
    for (int person = 1; person <= 3; ++person) {
      crossing.Places[-1][person] = c.boat[static_cast<std::size_t>(person - 1)] == 'X' ? ' ' : 'X';
    }
    EXPECT_EQ(crossing.Overloaded(), c.overloaded) << '"' << c.boat << '"';
    EXPECT_FALSE(crossing.Solved());
  }
}

TEST_F(TravessiaTest, GlideLeavesOnlyTheBoatOnItsRow) {
  Crossing crossing(pc);
  crossing.BoatSide = Crossing::kLeftBank;
  crossing.PutInBoat('1');
  crossing.PutInBoat('2');

  crossing.CrossRiver();
  EXPECT_EQ(crossing.BoatSide, Crossing::kRightBank);
  EXPECT_EQ(hw.Row(20), LabelRow("- -    -    -100K-", kNoLabels, kBoatRight, "oo "));

  crossing.CrossRiver();
  EXPECT_EQ(crossing.BoatSide, Crossing::kLeftBank);
  EXPECT_EQ(hw.Row(20), LabelRow("- -    -    -100K-", kNoLabels, kBoatLeft, "oo "));
  // Writing takes no time: the glide has no pause.
  EXPECT_EQ(hw.clock.Now(), 0);
}

// --- The driver ---------------------------------------------------------------------------------------

TEST_F(TravessiaTest, PageIsWrittenAtOnceFromTheBottom) {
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
  EXPECT_EQ(Foreground(1, 16), 2);
  EXPECT_EQ(Foreground(1, 19), 7);
  EXPECT_EQ(Foreground(1, 23), 7);
  EXPECT_EQ(Foreground(1, 25), 2);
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
  EXPECT_EQ(reads[1][10], kLoadPrompt);
  ExpectScene(kAllLabels, kNoLabels, kBoatLeft, "   ");
  for (int row = 1; row <= 25; ++row) {
    if (row != 10 && (row < 20 || row > 24)) {
      EXPECT_EQ(Row(row), "") << row;
    }
  }
}

TEST_F(TravessiaTest, FiveCrossingsSolveItAndTheEmptyBoatGoesBack) {
  // Both sons over, one back, the father over, the other son back, both sons over; then a key after the
  // fanfare.
  const std::string_view keys =
      " "
      "12 "  // load both sons
      "1 "   // son 1 out on the right bank, unloading ends
      " "    // nobody boards
      "2"    // son 2 out on the left bank: the boat is empty
      "3 "   // the father boards alone
      "3"    // the father out on the right bank
      "1 "   // son 1 boards
      " "    // son 1 stays aboard
      "2"    // son 2 boards: the left bank is empty
      "12"   // both out on the right bank
      " "    // the loading prompt still comes; any key ends the turn
      " ";   // the key after the fanfare
  ASSERT_TRUE(Play(keys));
  EXPECT_EQ(hw.keys.Pending(), 0u);

  std::vector<std::string> prompts;
  for (const Screen& screen : reads) prompts.push_back(screen[10]);
  const std::string L(kLoadPrompt), U(kUnloadPrompt);
  const std::vector<std::string> expected = {
      "", L, L, L, U, U, L, U, L, L, U, L, L, U, L, U, U, L, "PARABENS!!        PRIME UMA TECLA"};
  EXPECT_EQ(prompts, expected);

  // At the fanfare everybody stands on the right bank beside the empty boat.
  EXPECT_EQ(reads.back()[20], LabelRow(kNoLabels, kAllLabels, kBoatRight, "   ").substr(0, 79));

  // The last glide took the empty boat back; the message is wiped.
  ExpectScene(kNoLabels, kAllLabels, kBoatLeft, "   ");
  EXPECT_EQ(Row(10), "");
  // 17 key clicks, two prompt beeps and the fanfare, nothing else.
  EXPECT_EQ(hw.clock.Now(), 17 * 10 + 2 * 100 + 4346);
  EXPECT_EQ(hw.speaker.CurrentHz(), 0);
}

TEST_F(TravessiaTest, OverloadEndsTheTurnAndRestartsFromThePage) {
  // Son 1 and the father board; son 2 is still asked about; SPACE ends the turn.
  EXPECT_FALSE(Play(" 13 xy"));

  ASSERT_EQ(reads.size(), 7u);
  EXPECT_EQ(reads[3][10], kLoadPrompt);
  // The verdict comes before any crossing.
  const Screen& verdict = reads[4];
  EXPECT_EQ(verdict[10], "PESO A MAIS! TENTA OUTRA VEZ.         PRIME UMA TECLA");
  EXPECT_EQ(verdict[20], LabelRow("- -    -50Kg-    -", kNoLabels, kBoatLeft, "o O").substr(0, 79));
  // A key brings the page back, and after it everything starts again.
  EXPECT_EQ(reads[5][16], ">TRAVESSIA");
  EXPECT_EQ(reads[5][25], "PRIME UMA TECLA");
  EXPECT_EQ(reads[6][10], kLoadPrompt);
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
    EXPECT_EQ(reads[0][16], ">TRAVESSIA");
    for (std::size_t read = 1; read < reads.size(); ++read) {
      const Screen& screen = reads[read];
      crossed_right |= screen[10] == kUnloadPrompt &&
                       screen[20] == LabelRow("- -    -    -100K-", kNoLabels, kBoatRight, "oo ").substr(0, 79);
      EXPECT_NE(screen[16], ">TRAVESSIA") << "restarted by key " << int(ender[0]);
    }
    EXPECT_TRUE(crossed_right) << "key " << int(ender[0]);
    EXPECT_EQ(Row(10), kUnloadPrompt) << "key " << int(ender[0]);
    EXPECT_EQ(hw.Row(20), LabelRow("- -    -    -100K-", kNoLabels, kBoatLeft, "oo ")) << int(ender[0]);
  }
}

TEST_F(TravessiaTest, EmptyBoatNeverCrosses) {
  EXPECT_FALSE(Play("  \x1b"));

  ASSERT_EQ(reads.size(), 4u);
  for (std::size_t read = 1; read < reads.size(); ++read) {
    EXPECT_EQ(reads[read][10], kLoadPrompt) << read;
    EXPECT_EQ(reads[read][20], LabelRow(kAllLabels, kNoLabels, kBoatLeft, "   ").substr(0, 79)) << read;
  }
}

TEST_F(TravessiaTest, PersonKeyThatDoesNotApplyAsksAgain) {
  // Son 1 boards; his key again, then at the other bank the father's key at the unloading prompt.
  EXPECT_FALSE(Play(" 11 3"));

  ASSERT_EQ(reads.size(), 6u);
  EXPECT_EQ(reads[3][10], kLoadPrompt);
  EXPECT_EQ(reads[3], reads[2]);
  EXPECT_EQ(reads[5][10], kUnloadPrompt);
  EXPECT_EQ(reads[5], reads[4]);
  EXPECT_EQ(reads[5][20], LabelRow("- -    -50Kg-100K-", kNoLabels, kBoatRight, "o  ").substr(0, 79));
}

TEST_F(TravessiaTest, WithoutColourTheSceneStaysGreyOnBlack) {
  pc.SetColourOn(false);
  EXPECT_FALSE(Play(" 1"));

  ASSERT_EQ(reads.size(), 3u);
  ExpectScene("- -    -50Kg-100K-", kNoLabels, kBoatLeft, "o  ");
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      ASSERT_EQ(hw.CellAt(column, row).attribute, Attribute::Make(7, 0)) << column << "," << row;
    }
  }
}

}  // namespace
}  // namespace problemas::testing
