// The whole game as a player finishes it: the opening questions, the title, all five problems in an order
// of the player's own, each solved only after a failure or an abandoned attempt, the menu shrinking after
// each, and the final screen straight after the fifth.

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "headless_fixture.hpp"
#include "permuta/permuta_play.hpp"
#include "program/main_program.hpp"
#include "solutions.hpp"

namespace problemas::testing {
namespace {

constexpr std::uint8_t kEsc = 27;

// The key sequences that solve each problem, from its instruction page's key onwards.
const std::string kTravessiaCrossings = SolutionKeys("travessia");  // five crossings
const std::string kCavalosSixteen = SolutionKeys("cavalos");
const std::string kCavalosEighteen = "1661" + kCavalosSixteen;
const std::string kDivisaoSixteen = SolutionKeys("divisao");
const std::vector<std::pair<int, int>> kRainhasCover = SolutionPairs("rainhas");

const std::vector<std::string> kAllEntries = {"  1 - Travessia2", "  2 - Divisao2", "  3 - Cavalos", "  4 - Rainhas",
                                              "  5 - Permuta"};

// Queens placed by moving the selection from square (1, 1), where every attempt starts it.
void ScriptQueens(ScriptedKeyboard& keys, const std::vector<std::pair<int, int>>& squares) {
  int row = 1, column = 1;
  for (const auto& [r, c] : squares) {
    for (; row < r; ++row) keys.Down();
    for (; column < c; ++column) keys.Right();
    for (; column > c; --column) keys.Left();
    keys.Type(" ");
  }
}

// The menu with these entries left, the rest of the screen as the menu writes it.
void ExpectMenu(const TextScreen& screen, const std::vector<std::string>& entries) {
  const int m = static_cast<int>(entries.size());
  for (int row = 0; row < 19 - m; ++row) EXPECT_EQ(TrimmedRow(screen, row), "") << row;
  EXPECT_EQ(TrimmedRow(screen, 19 - m), " PROBLEMAS DISPONIVEIS:");
  EXPECT_EQ(TrimmedRow(screen, 20 - m), "");
  for (int k = 0; k < m; ++k) EXPECT_EQ(TrimmedRow(screen, 21 - m + k), entries[static_cast<std::size_t>(k)]);
  EXPECT_EQ(TrimmedRow(screen, 21), "  6 - Ratoeira");
  EXPECT_EQ(TrimmedRow(screen, 22), "  0 - abandonar");
  EXPECT_EQ(TrimmedRow(screen, 24), "QUE QUERES?");
}

class WholeGameTest : public HeadlessTest {
 protected:
  WholeGameTest() {
    hw.keys.before_read = [this] {
      const auto mark = marks_.find(hw.keys.BytesRead());
      if (mark != marks_.end()) seen_.emplace(mark->second, hw.screen);
    };
  }

  // The screen as it stands when the next key scripted is read is kept under this name.
  void Mark(const std::string& name) { marks_.emplace(hw.keys.Pending(), name); }

  const TextScreen& Seen(const std::string& name) const {
    static const TextScreen nothing;
    const auto it = seen_.find(name);
    EXPECT_NE(it, seen_.end()) << "never saw the screen at " << name;
    return it == seen_.end() ? nothing : it->second;
  }

  void ExpectMenuAt(const std::string& name, const std::vector<std::string>& entries) {
    SCOPED_TRACE(name);
    ExpectMenu(Seen(name), entries);
  }
  // Rows as 0-based row and trimmed text.
  void ExpectRowsAt(const std::string& name, const std::vector<std::pair<int, std::string>>& rows) {
    SCOPED_TRACE(name);
    const TextScreen& screen = Seen(name);
    for (const auto& [row, text] : rows) EXPECT_EQ(TrimmedRow(screen, row), text) << "row " << row;
  }
  void ExpectTextAt(const std::string& name, int row, int column, std::string_view text) {
    EXPECT_EQ(Seen(name).RowText(row).substr(column, text.size()), text) << name << ", row " << row;
  }

  std::map<std::size_t, std::string> marks_;
  std::map<std::string, TextScreen> seen_;
};

TEST_F(WholeGameTest, OpeningToFinalScreenWithEveryProblemFailedOrAbandonedFirst) {
  MainProgram program(pc);  // the real title and the five real drivers

  Mark("sound question");
  hw.keys.Type("s");
  Mark("colour question");
  hw.keys.Type("S");
  Mark("title");
  hw.keys.Type(" ");

  // 3: eighteen moves swap the knights but are too many; then sixteen.
  Mark("menu 1 2 3 4 5");
  hw.keys.Type("3");
  Mark("cavalos page");
  hw.keys.Type(" ").Type(kCavalosEighteen);
  Mark("cavalos too many");
  hw.keys.Type(" ");
  Mark("cavalos page again");
  hw.keys.Type(" ").Type(kCavalosSixteen);
  Mark("cavalos solved");
  hw.keys.Type(" ");

  // 5: ESC after the first pair is down; then the nine lowerings.
  Mark("menu 1 2 4 5");
  hw.keys.Type("5");
  Mark("permuta page");
  hw.keys.Type("k");
  MoveScript(hw.keys).Play({5, 10});
  hw.keys.Escape();
  Mark("permuta page again");
  hw.keys.Type("k");
  MoveScript(hw.keys).PlayAll(kNineLoweringSolution);
  Mark("permuta solved");
  hw.keys.Type("k");

  // 1: the father with a son overloads the boat; then the five crossings.
  Mark("menu 1 2 4");
  hw.keys.Type("1");
  Mark("travessia page");
  hw.keys.Type(" 13 ");
  Mark("travessia overload");
  hw.keys.Type("x");
  Mark("travessia page again");
  hw.keys.Type(" ").Type(kTravessiaCrossings);
  Mark("travessia solved");
  hw.keys.Type(" ");

  // 4: six queens dominate the board, one too many; then the five.
  Mark("menu 2 4");
  hw.keys.Type("4");
  Mark("rainhas page");
  hw.keys.Enter();
  std::vector<std::pair<int, int>> six_queens = {{1, 1}};
  six_queens.insert(six_queens.end(), kRainhasCover.begin(), kRainhasCover.end());
  ScriptQueens(hw.keys, six_queens);
  Mark("rainhas too many");
  hw.keys.Enter();
  Mark("rainhas page again");
  hw.keys.Enter();
  ScriptQueens(hw.keys, kRainhasCover);
  Mark("rainhas solved");
  hw.keys.Enter();

  // 2: one pour, then ESC at the first prompt; then the sixteen pours. The fifth problem.
  Mark("menu 2");
  hw.keys.Type("2");
  Mark("divisao page");
  hw.keys.Type(" 13").Key(kEsc);
  Mark("divisao page again");
  hw.keys.Type(" ").Type(kDivisaoSixteen);
  Mark("divisao solved");
  hw.keys.Type(" ");

  Mark("final screen");
  hw.keys.Type(" ");

  const int exit_code = program.Run();
  EXPECT_EQ(exit_code, 0);
  EXPECT_EQ(hw.keys.Pending(), 0u);
  EXPECT_EQ(program.SolvedMarks(), "xxxxx");
  EXPECT_EQ(marks_.size(), seen_.size());
  for (int row = 0; row < TextScreen::kRows; ++row) EXPECT_EQ(Row(row), "") << row;

  const std::int64_t virtual_ms = hw.clock.Now();
  std::printf("whole game: %lld ms of virtual time, %llu keys\n", static_cast<long long>(virtual_ms),
              static_cast<unsigned long long>(hw.keys.BytesRead()));
  RecordProperty("virtual_ms", std::to_string(virtual_ms));
  // Every problem ends in a fanfare of its own, 4346 ms each, and the title alone takes 17748 ms.
  EXPECT_GT(virtual_ms, 5 * 4346 + 17748);

  ExpectTextAt("sound question", 24, 0, "VER. 96.01           QUERES SOM?  (S/N) ");
  ExpectTextAt("colour question", 24, 21, "QUERES COR?  (S/N) ");
  EXPECT_TRUE(pc.SoundOn());
  EXPECT_TRUE(pc.ColourOn());
  ExpectTextAt("title", 10, 12, "PENSAR E' A NOSSA PROFISSAO");
  ExpectTextAt("title", 12, 12, "DEIXE-NOS PENSAR POR VOCE");

  ExpectMenuAt("menu 1 2 3 4 5", kAllEntries);
  ExpectMenuAt("menu 1 2 4 5", {kAllEntries[0], kAllEntries[1], kAllEntries[3], kAllEntries[4]});
  ExpectMenuAt("menu 1 2 4", {kAllEntries[0], kAllEntries[1], kAllEntries[3]});
  ExpectMenuAt("menu 2 4", {kAllEntries[1], kAllEntries[3]});
  ExpectMenuAt("menu 2", {kAllEntries[1]});

  for (const char* page : {"cavalos page", "cavalos page again"}) {
    ExpectRowsAt(page, {{16, "     > CAVALOS"}, {21, "     > Swap the horses."}, {24, "PRIME UMA TECLA"}});
  }
  ExpectRowsAt("cavalos too many", {{18, "#######*****===-- DEMASIADOS MOVIMENTOS --===*****#######"},
                                    {19, "                  tenta novamente"}});
  ExpectRowsAt("cavalos solved", {{18, "              #######*****===-- PARABENS! --===*****#######"}});

  for (const char* page : {"permuta page", "permuta page again"}) {
    ExpectRowsAt(page, {{9, "     > PERMUTA"}, {18, "     > Swap the blocks:"}, {24, "PRIME UMA TECLA"}});
  }
  ExpectTextAt("permuta solved", 20, 14, "###**=- CONSEGUISTE! PARABENS! -=**###");

  for (const char* page : {"travessia page", "travessia page again"}) {
    ExpectRowsAt(page, {{15, ">TRAVESSIA"}, {18, ">TENS UM PAI E DOIS FILHOS."}, {24, "PRIME UMA TECLA"}});
  }
  ExpectRowsAt("travessia overload", {{9, "PESO A MAIS! TENTA OUTRA VEZ.         PRIME UMA TECLA"}});
  ExpectRowsAt("travessia solved", {{9, "PARABENS!!        PRIME UMA TECLA"}});

  for (const char* page : {"rainhas page", "rainhas page again"}) {
    ExpectRowsAt(page,
                 {{13, "     > RAINHAS"}, {20, "     > The attack of the killer queens."}, {24, "PRIME UMA TECLA"}});
  }
  ExpectTextAt("rainhas too many", 0, 0, "6 RAINHAS ");
  ExpectTextAt("rainhas too many", 21, 19, "###**=-- DEMASIADAS RAINHAS --=**###");
  ExpectTextAt("rainhas solved", 0, 0, "5 RAINHAS ");
  ExpectTextAt("rainhas solved", 21, 19, "###**=- CONSEGUISTE! PARABENS! -=**###");

  for (const char* page : {"divisao page", "divisao page again"}) {
    ExpectRowsAt(
        page, {{15, "     > DIVISAO"}, {18, "     > Divide o leite em duas partes iguais."}, {24, "PRIME UMA TECLA"}});
  }
  ExpectTextAt("divisao solved", 1, 0, "movimento  actual : 16 ");
  ExpectRowsAt("divisao solved", {{21, "#######*****===-- PARABENS! CONSEGUISTE! --===*****#######"}});

  ExpectRowsAt("final screen", {{2, "     " + std::string(kCreditLine)},
                                {8, "     Parabens!!"},
                                {9, "     Conseguiste resolver todos os problemas."},
                                {19, "     Ja' esta' disponivel o KORVANE3."}});
}

// Each problem chosen from the menu and solved at the first attempt: its driver returns, after the
// verdict's fanfare and key, to the menu, which no longer lists it.
TEST(SolvedProblemTest, EachProblemSolvedReturnsToTheMenuWithoutIt) {
  const struct {
    char entry;
    std::function<void(ScriptedKeyboard&)> solve;  // from the instruction page's key to the verdict's
  } cases[] = {
      {'1', [](ScriptedKeyboard& keys) { keys.Type(" ").Type(kTravessiaCrossings).Type(" "); }},
      {'2', [](ScriptedKeyboard& keys) { keys.Type(" ").Type(kDivisaoSixteen).Type(" "); }},
      {'3', [](ScriptedKeyboard& keys) { keys.Type(" ").Type(kCavalosSixteen).Type(" "); }},
      {'4',
       [](ScriptedKeyboard& keys) {
         keys.Enter();
         ScriptQueens(keys, kRainhasCover);
         keys.Enter();
       }},
      {'5',
       [](ScriptedKeyboard& keys) {
         keys.Type("k");
         MoveScript(keys).PlayAll(kNineLoweringSolution);
         keys.Type("k");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("entry ") + c.entry);
    HeadlessPc machine;
    Pc pc(machine.AsDevices());
    MainProgram program(pc, StandardProblems(), [](Pc&) {});
    machine.keys.Type("SS").Key(static_cast<std::uint8_t>(c.entry));
    c.solve(machine.keys);
    EXPECT_THROW(program.Run(), KeysExhausted);  // the menu's read, after the last key was taken

    const auto k = static_cast<std::size_t>(c.entry - '1');
    std::string marks = "12345";
    marks[k] = 'x';
    EXPECT_EQ(program.SolvedMarks(), marks);
    std::vector<std::string> entries = kAllEntries;
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(k));
    ExpectMenu(machine.screen, entries);
    // The verdict's fanfare: its sweeps start at 5000 Hz, a pitch nothing else here plays.
    const auto& events = machine.speaker.Events();
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const SpeakerEvent& e) { return e.hz == 5000; }));
  }
}

}  // namespace
}  // namespace problemas::testing
