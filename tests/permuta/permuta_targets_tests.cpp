// Where a click or a tap lands on the Permuta board and what it types: grabbing the pair at a block, and
// carrying the held pair to a place and putting it down.

#include "problems/permuta/permuta_targets.hpp"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "click_identity.hpp"
#include "headless_fixture.hpp"
#include "pc/click_targets.hpp"
#include "permuta/permuta_play.hpp"
#include "platform/translation.hpp"
#include "problems/permuta/permuta.hpp"

namespace problemas::testing {
namespace {

using Bar = std::vector<std::pair<std::string, std::string>>;

// Held as std::string so that the expected key sequences below can be joined with +.
const std::string kUp = kUpKeyBytes;
const std::string kDown = kDownKeyBytes;

// The 0-based screen column of a place's left or right half, and a row of the floor and of the lifted row.
int LeftHalf(int place) { return 2 * place + 12; }
// A place is two columns wide: place 5 has its left half on column 22 and its right half on column
// 23.
int RightHalf(int place) { return 2 * place + 13; }
// One screen row from inside each band: the floor's blocks fill rows 13 to 16, the lifted ones
// rows 9 to 12.
constexpr int kFloor = 15;
constexpr int kLifted = 10;

// Builds boards in a given state without playing up to it, and spells runs of arrow keys as the
// bytes a click is expected to type.
class PermutaTargetsTest : public HeadlessTest {
 protected:
  // The floor row comes first, then the lifted one; both must be 28 places long or BoardWithRows
  // fails the case.
  PermutaBoard Board(std::string_view floor, std::string_view lifted, int row, int place, bool held,
                     int lowerings = 0) {
    return BoardWithRows(pc, floor, lifted, row, place, held, lowerings);
  }
  static std::string Rights(int n) { return Repeated(kRightKeyBytes, n); }
  static std::string Lefts(int n) { return Repeated(kLeftKeyBytes, n); }
};

// Blank, but still a full row of 28 places.
constexpr std::string_view kNothingLifted = "                            ";

// A click on either block of a pair must type the way from the cursor to the grab place and then a
// space. The grab place is the half of the big block that touches the small one: with the 9 on
// places 4 and 5, the 1 on 6 and the cursor on 2, that is place 5, hence three rights. Blocks that
// make no pair, and empty places, type nothing.
TEST_F(PermutaTargetsTest, ABlockGrabsItsPairFromWhereTheCursorStands) {
  struct Click {
    int column;
    std::string keys;
  };
  struct Case {
    std::string name;
    std::string_view floor;
    int cursor;
    std::vector<Click> clicks;
  };
  // In the third case the 1 on place 7 stands between the 8 (places 5 and 6) and the 9 (places 8
  // and 9). From place 12 its left half leads to place 6, six lefts, and its right half to place
  // 8, four lefts.
  const Case cases[] = {
      {"the start: only the 9 and the 1 make a pair",
       "  8899123                   ",
       2,
       {{LeftHalf(4), Rights(3) + " "},
        {RightHalf(5), Rights(3) + " "},
        {LeftHalf(6), Rights(3) + " "},
        {RightHalf(6), Rights(3) + " "},
        {LeftHalf(2), ""},
        {RightHalf(3), ""},
        {LeftHalf(7), ""},
        {LeftHalf(8), ""},
        {LeftHalf(12), ""}}},
      // Places 9..11 hold "991" and 8 holds "3": the 9s touch a small block on each side.
      {"a big block between two small ones pairs on the half clicked",
       "  88   23991                ",
       5,
       {{LeftHalf(9), Rights(4) + " "},
        {RightHalf(10), Rights(5) + " "},
        {LeftHalf(11), Rights(5) + " "},
        {RightHalf(8), Rights(4) + " "},
        {LeftHalf(7), ""}}},
      {"a small block between two big ones pairs on the half clicked",
       "     881991                 ",
       12,
       {{LeftHalf(7), Lefts(6) + " "}, {RightHalf(7), Lefts(4) + " "}, {LeftHalf(5), Lefts(6) + " "}}},
      {"a pair whose grab would be on place 2 is not offered",
       " 188                        ",
       3,
       {{LeftHalf(1), ""}, {LeftHalf(2), ""}, {LeftHalf(3), ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Nothing is held here, so the targets offered are the grabs.
    const auto targets = PermutaTargets(Board(c.floor, kNothingLifted, PlaceRows::kFloorRow, c.cursor, false));
    for (const Click& click : c.clicks) {
      // The lifted band above a block answers like the block itself, so both screen rows must type
      // the same keys.
      for (int row : {kFloor, kLifted}) EXPECT_EQ(KeysForClick(targets, row, click.column), click.keys) << click.column;
    }
  }
}

// With a pair held, a click names the place where its middle is to stand. From the floor the keys
// are up, the sideways steps, down and a space; from the air the up is left out; on the pair's own
// place on the floor a space alone lets go. Places where the pair could not be lowered type
// nothing.
TEST_F(PermutaTargetsTest, APlaceTakesTheHeldPairWhereTheRulesLetItDown) {
  struct Click {
    int place;
    std::string keys;
  };
  struct Case {
    std::string name;
    std::string_view floor, lifted;
    int row, cursor, lowerings;
    std::vector<Click> clicks;
  };
  // Place 10 works because the pair would fill 9 to 11 and touch the 3 on place 8. On 11 it would
  // fill 10 to 12 and touch nothing, and on 4 or 6 it would overlap the 8 or the 2. In the limit's
  // case the final space is missing: that lowering ends the attempt with the pair still held, so a
  // space would answer the verdict's key wait instead.
  const Case cases[] = {
      // The 9 and the 1 held on places 4..6 of the floor; lifted, the floor keeps "88" on 2..3 and "23" on 7..8.
      {"held on the floor",
       "  8899123                   ",
       kNothingLifted,
       PlaceRows::kFloorRow,
       5,
       0,
       {{5, " "}, {10, kUp + Rights(5) + kDown + " "}, {4, ""}, {6, ""}, {11, ""}, {25, ""}, {3, ""}}},
      {"lifted",
       "  88   23                   ",
       "    991                     ",
       PlaceRows::kLiftedRow,
       5,
       3,
       {{5, kDown + " "}, {10, Rights(5) + kDown + " "}, {12, ""}}},
      {"lifted, the next lowering the limit's",
       "  88   23                   ",
       "    991                     ",
       PlaceRows::kLiftedRow,
       5,
       kLoweringLimit,
       {{10, Rights(5) + kDown}}},
      {"lowered onto place 2",
       " 199 8823                   ",
       kNothingLifted,
       PlaceRows::kFloorRow,
       2,
       1,
       {{2, ""}, {10, kUp + Rights(8) + kDown + " "}, {11, ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PermutaBoard board = Board(c.floor, c.lifted, c.row, c.cursor, true, c.lowerings);
    const auto targets = PermutaTargets(board);
    for (const Click& click : c.clicks) {
      // Unlike a grab on a small block between two big ones, a lowering does not depend on the
      // half clicked.
      for (int column : {LeftHalf(click.place), RightHalf(click.place)}) {
        for (int row : {kFloor, kLifted}) EXPECT_EQ(KeysForClick(targets, row, column), click.keys) << click.place;
      }
    }
  }
}

TEST_F(PermutaTargetsTest, TheHelpBarsKeysStandOnTheirNames) {
  // One key leaves the instruction page; the play then stops at the board's first read, with the
  // help bar's targets still offered.
  hw.keys.Type(" ");
  PlayUntilKeysRunOut([&] { RunPermuta(pc); });
  // The four arrow glyphs are separate targets, while the words after them, "SELECCIONAR/MOVER",
  // are none.
  EXPECT_EQ(TargetsOnRow(hw, 23), (Bar{{"\x11", kLeftKeyBytes},
                                       {"\x10", kRightKeyBytes},
                                       {"\x1e", kUp},
                                       {"\x1f", kDown},
                                       {"SPACE - AGARRAR/LARGAR", " "},
                                       {"ESC - ABORTAR", "\x1b"}}));
}

// The same solution is scripted twice, once as keys and once as clicks, and the two plays are
// compared.
TEST_F(PermutaTargetsTest, NineLoweringsByClicksPlayAsTyped) {
  const auto clicks = ExpectClicksPlayAsTyped(
      [](ScriptedKeyboard& keys) {
        // The first space leaves the page; the one after the moves answers the banner.
        keys.Type(" ");
        MoveScript(keys).PlayAll(kNineLoweringSolution);
        keys.Type(" ");
      },
      [](ScriptedKeyboard& keys) {
        keys.Click(12, 12);  // the page
        for (PairMove move : kNineLoweringSolution) {
          // Two clicks make a whole move: the first travels and grabs, the second lifts, carries,
          // lowers and lets go. One falls on the floor band and the other on the lifted band, so
          // both are used in play.
          keys.Click(kFloor, LeftHalf(move.grab_place)).Click(kLifted, RightHalf(move.lowered_place));
        }
        keys.Click(20, 20);  // the banner
      },
      [](Pc& local) { RunPermuta(local); });
  // One click for the page, two for each of the nine moves and one for the banner: 20.
  EXPECT_EQ(clicks, 1u + 18u + 1u);
}

// What a player who hears the board is told in English: the blocks, the selection or the pair held, and
// the keys the rules refuse.
TEST_F(PermutaTargetsTest, TheBoardIsToldInEnglish) {
  ASSERT_TRUE(SetLanguage("en"));
  struct Case {
    PermutaBoard board;
    std::vector<std::string> told;  // the blocks, then the status
  };
  // A big block is told by its left place and a pair by its three places. With the cursor on 5,
  // the held 9 and 1 are "at places 4 to 6". Lifted blocks come before those on the floor.
  const Case cases[] = {
      {Board(std::string(kStartFloorRow), std::string(kStartLiftedRow), PlaceRows::kFloorRow, 2, false),
       {"on the floor at place 2, big block 8, selected", "on the floor at place 4, big block 9",
        "on the floor at place 6, small block 1", "on the floor at place 7, small block 2",
        "on the floor at place 8, small block 3", "selected big block 8, on the floor at place 2"}},
      {Board("  88    23                  ", "    991                     ", PlaceRows::kLiftedRow, 5, true),
       {"in the air at place 4, big block 9, held", "in the air at place 6, small block 1, held",
        "on the floor at place 2, big block 8", "on the floor at place 8, small block 2",
        "on the floor at place 9, small block 3", "held big block 9 and small block 1, in the air at places 4 to 6"}},
      {Board(std::string(kStartFloorRow), std::string(kStartLiftedRow), PlaceRows::kFloorRow, 12, false),
       {"on the floor at place 2, big block 8", "on the floor at place 4, big block 9",
        "on the floor at place 6, small block 1", "on the floor at place 7, small block 2",
        "on the floor at place 8, small block 3", "place 12 on the floor, empty"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> told;
    for (const PointerTarget& target : PermutaTargets(c.board)) {
      // Only the board's blocks and the status line are compared; targets in other roles are
      // passed over.
      if (target.role == TargetRole::kBoard || target.role == TargetRole::kStatus) told.push_back(target.name);
    }
    EXPECT_EQ(told, c.told);
  }
  EXPECT_EQ(PermutaRefusalPhrase(PairRefusal::kNoPair), "no pair here");
  EXPECT_EQ(PermutaRefusalPhrase(PairRefusal::kNoRoom), "no room to lower it");
  EXPECT_EQ(PermutaRefusalPhrase(PairRefusal::kAtEnd), "the pair goes no further");
  // SetLanguage is not tied to the fixture's pc, so the language is put back for the tests that
  // follow.
  SetLanguage(kOriginalLanguage);
}

TEST_F(PermutaTargetsTest, TheHelpBarsKeysStandOnTheirEnglishNames) {
  ASSERT_TRUE(SetLanguage("en"));
  hw.keys.Type(" ");
  PlayUntilKeysRunOut([&] { RunPermuta(pc); });
  // Restored before the checks, since a failed ASSERT_EQ leaves the test at once and would skip
  // it.
  SetLanguage(kOriginalLanguage);
  const Bar bar = TargetsOnRow(hw, 23);
  // Must hold before bar[4] and bar[5] are read.
  ASSERT_EQ(bar.size(), 6u);
  EXPECT_EQ(bar[4], (std::pair<std::string, std::string>{"SPACE - GRAB/LET GO", " "}));
  EXPECT_EQ(bar[5], (std::pair<std::string, std::string>{"ESC - ABORT", "\x1b"}));
}

}  // namespace
}  // namespace problemas::testing
