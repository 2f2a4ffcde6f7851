// What a player who hears the screen is told, read by read, on the whole program.

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "narration/narration_fixture.hpp"
#include "pc/attempt_loop.hpp"
#include "pc/click_targets.hpp"
#include "platform/cp437.hpp"
#include "platform/narration/spoken_text.hpp"
#include "solutions.hpp"

namespace problemas {
void PrintTo(const Utterance& utterance, std::ostream* out) {
  *out << (utterance.verdict ? "verdict \"" : "\"") << utterance.text << '"';
}
}  // namespace problemas

namespace problemas::testing {
namespace {

// Keys from the opening to each problem's board: sound and colour, the title, the menu's digit, the page.
constexpr std::string_view kToCavalosBoard = "SS 3 ";
const std::string kCavalosSolved = std::string(kToCavalosBoard) + SolutionKeys("cavalos");
// A knight to and fro, 21 moves: one past the limit.
const std::string kTooManyKnightMoves =
    "SS 3 1661166116611661166116611661166116611661"
    "16";

bool InBoard(const Narrator& reader, int row, int column) {
  for (const auto& cells : reader.BoardGrid()) {
    for (const Narrator::GridCell& cell : cells) {
      if (cell.area.Contains(row, column)) return true;
    }
  }
  return false;
}

// The screen's words (runs of letters and digits, as UTF-8) outside the board's parts, top to bottom.
std::vector<std::string> ScreenWords(const TextScreen& screen, const Narrator& reader) {
  std::vector<std::string> words;
  for (int row = 0; row < TextScreen::kRows; ++row) {
    std::string word;
    for (int column = 0; column <= TextScreen::kColumns; ++column) {
      const unsigned char glyph = column < TextScreen::kColumns ? screen.At(row, column).glyph : ' ';
      const bool letter = std::isalnum(glyph) != 0 || (glyph >= 0x80 && glyph < 0xB0);
      if (letter && !InBoard(reader, row, column)) {
        word += Cp437ToUtf8(glyph);
      } else if (!word.empty()) {
        words.push_back(word);
        word.clear();
      }
    }
  }
  return words;
}

bool HasDrawingGlyph(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const char32_t code_point = DecodeUtf8(text, i).value_or(0);
    if (code_point >= 0x2500 && code_point <= 0x259F) return true;
  }
  return false;
}

TEST(NarrationTest, EveryScreenReadsAsItsWordsWithoutItsDrawing) {
  struct Case {
    std::string_view name;
    std::string keys;
    std::string_view heard;  // a phrase the reading holds
    bool board;              // a verdict over a board keeps it
  };
  const Case cases[] = {
      {"opening", "", "QUERES SOM? (S/N)", false},
      {"title", "SS", "PENSAR E' A NOSSA PROFISSAO", false},
      {"menu", "SS ", "QUE QUERES?", false},
      {"travessia page", "SS 1", "TRAVESSIA", false},
      {"divisao page", "SS 2", "DIVISAO", false},
      {"cavalos page", "SS 3", "CAVALOS", false},
      {"rainhas page", "SS 4", "RAINHAS", false},
      {"permuta page", "SS 5", "PERMUTA", false},
      {"ratoeira", "SS 6", "Primeiro tens que acabar os outros problemas.", false},
      {"travessia board", "SS 1 ", "margem esquerda, filho 1, filho 2 e pai", true},
      {"divisao board", "SS 2 ", "recipiente 1, 7 de 7 unidades", true},
      {"cavalos board", "SS 3 ", "casa 7, cavalo de cima", true},
      {"rainhas board", "SS 4 ", "nenhuma rainha; 100 casas livres; linha 1 coluna 1, livre", true},
      {"permuta board", "SS 5 ", "no chão no lugar 2, bloco grande 8, seleccionado", true},
      {"cavalos solved", kCavalosSolved, "PARABENS!", true},
      {"cavalos, too many moves", kTooManyKnightMoves, "DEMASIADOS MOVIMENTOS", true},
  };
  for (const Case& c : cases) {
    const auto run = PlayNarrated(c.keys);
    const HeadlessPc& machine = run->hw;
    const Narrator& reader = run->narrator();
    const std::string reading = reader.WholeScreen();
    EXPECT_FALSE(HasDrawingGlyph(reading)) << c.name << ": " << reading;
    EXPECT_NE(reading.find(c.heard), std::string::npos) << c.name << ": " << reading;
    EXPECT_EQ(reader.Board().empty(), !c.board) << c.name;
    // Every word of the screen outside the board, in the screen's order.
    std::size_t from = 0;
    for (const std::string& word : ScreenWords(machine.screen, reader)) {
      const std::size_t at = reading.find(word, from);
      ASSERT_NE(at, std::string::npos) << c.name << ": \"" << word << "\" in " << reading;
      from = at + word.size();
    }
    // The mirror is the screen's rows, each read alone.
    const std::vector<std::string> mirror = reader.MirrorRows();
    ASSERT_EQ(mirror.size(), 25u);
    for (const std::string& row : mirror) {
      if (!row.empty()) {
        EXPECT_NE(reading.find(row), std::string::npos) << c.name << ": " << row;
      }
    }
  }
}

TEST(NarrationTest, ACavalosMoveIsToldAsThePromptThenTheKnightThatWent) {
  const std::size_t board_read = PlayNarrated(kToCavalosBoard)->told.reads.size() - 1;
  const auto run = PlayNarrated(std::string(kToCavalosBoard) + "16");
  const auto& reads = run->told.reads;
  ASSERT_EQ(reads.size(), board_read + 3);
  EXPECT_EQ(reads[board_read + 1], (std::vector<Utterance>{{"DE 1 PARA 6,8"}}));
  EXPECT_EQ(reads[board_read + 2], (std::vector<Utterance>{{"cavalo de baixo de casa 1 para casa 6"},
                                                           {"movimento actual : 1\nMOVER DE 1 a 9"}}));
  EXPECT_EQ(run->narrator().LastUtterance(),
            "cavalo de baixo de casa 1 para casa 6\nmovimento actual : 1\nMOVER DE 1 a 9");
  EXPECT_EQ(run->narrator().Board(),
            "casa 7, cavalo de cima; casa 8, vazia; casa 9, cavalo de cima; casa 4, vazia; casa 5, vazia; "
            "casa 6, cavalo de baixo; casa 1, vazia; casa 2, vazia; casa 3, cavalo de baixo");
  const auto grid = run->narrator().BoardGrid();
  ASSERT_EQ(grid.size(), 3u);
  for (const auto& row : grid) EXPECT_EQ(row.size(), 3u);
  EXPECT_EQ(grid[1][2].name, "casa 6, cavalo de baixo");
  EXPECT_EQ(grid[1][2].keys, "6");
}

// A front end that holds the reads a press's keys pass through (the page, for a cell whose keys are several)
// tells the press once: the read after the held ones says what changed since the last read told.
TEST(NarrationTest, AHeldReadIsToldWithTheReadAfterIt) {
  class HoldingReads final : public UtteranceSink {
   public:
    explicit HoldingReads(const ScriptedKeyboard& keys) : keys_(keys) {}
    void Tell(std::span<const Utterance> utterances) override {
      reads.emplace_back(utterances.begin(), utterances.end());
    }
    // The read between the move's two keys: its second still unread.
    bool HoldsRead() override { return keys_.Pending() == 1; }
    std::vector<std::vector<Utterance>> reads;

   private:
    const ScriptedKeyboard& keys_;
  };
  const std::size_t board_read = PlayNarrated(kToCavalosBoard)->told.reads.size() - 1;
  HeadlessPc hw;
  HoldingReads told(hw.keys);
  NarratingDevices narrating(hw.display, hw.keys, told);
  Pc pc(Devices{hw.screen, narrating, hw.clock, hw.speaker, narrating});
  hw.keys.Type(std::string(kToCavalosBoard) + "16");
  MainProgram program(pc, StandardProblems(), nullptr);
  EXPECT_THROW(program.Run(), KeysExhausted);
  ASSERT_EQ(told.reads.size(), board_read + 2);
  EXPECT_EQ(told.reads.back(),
            (std::vector<Utterance>{{"cavalo de baixo de casa 1 para casa 6"}, {"movimento actual : 1"}}));
  EXPECT_EQ(narrating.Narration().LastUtterance(), "cavalo de baixo de casa 1 para casa 6\nmovimento actual : 1");
}

// N answers no in both languages: the same keys reach Cavalos in English.
TEST(NarrationTest, InEnglishAMoveAndTheRereadingsPhrasesAreEnglish) {
  const InEnglish english;
  Narrator nothing_yet;
  EXPECT_EQ(nothing_yet.ReadAgain(Reread::kLastUtterance), "Nothing said yet.");
  EXPECT_EQ(nothing_yet.ReadAgain(Reread::kBoard), "No board.");
  EXPECT_EQ(PlayNarrated("NN ")->narrator().ReadAgain(Reread::kBoard), "No board.");

  const std::size_t board_read = PlayNarrated("NN 3 ")->told.reads.size() - 1;
  const auto run = PlayNarrated("NN 3 16");
  const auto& reads = run->told.reads;
  ASSERT_EQ(reads.size(), board_read + 3);
  ASSERT_EQ(reads[board_read + 2].size(), 2u);
  // The knight and the squares by the board's own names, in the English phrase's order.
  const auto grid = run->narrator().BoardGrid();
  const std::string& knight_now = grid[1][2].name;  // square 6, where the knight went
  const std::string& empty_now = grid[2][0].name;   // square 1, where it stood
  const std::string knight = knight_now.substr(knight_now.find(", ") + 2);
  const std::string to = knight_now.substr(0, knight_now.find(", "));
  const std::string from = empty_now.substr(0, empty_now.find(", "));
  EXPECT_EQ(reads[board_read + 2][0].text, knight + " from " + from + " to " + to);
  EXPECT_EQ(reads[board_read + 2][0].text, "lower knight from square 1 to square 6");
  EXPECT_TRUE(reads[board_read + 2][1].text.ends_with("1 to 9")) << reads[board_read + 2][1].text;
}

// The title reads no key for its whole length: it is announced as it starts, told once as it ends, and a key
// typed while it plays does what it does on the screen, the menu at the title's end.
TEST(NarrationTest, TheTitleIsAnnouncedAsItStartsThenToldOnceThenTheMenu) {
  const std::size_t asked = PlayNarrated("S")->told.reads.size();
  const auto run = PlayNarrated("SS ");
  const auto& reads = run->told.reads;
  ASSERT_EQ(reads.size(), asked + 3);
  EXPECT_EQ(reads[asked],
            (std::vector<Utterance>{{"título a tocar; quando acabar, uma tecla passa ao menu, mesmo premida antes"}}));
  ASSERT_EQ(reads[asked + 1].size(), 1u);
  EXPECT_TRUE(reads[asked + 1][0].text.starts_with("PENSAR E' A NOSSA PROFISSAO")) << reads[asked + 1][0].text;
  ASSERT_EQ(reads[asked + 2].size(), 1u);
  const std::string& menu = reads[asked + 2][0].text;
  EXPECT_NE(menu.find("PROBLEMAS DISPONIVEIS:\n1 - Travessia"), std::string::npos) << menu;
  EXPECT_TRUE(menu.ends_with("QUE QUERES?")) << menu;

  // A menu digit typed during the title is the key that ends it, as on the screen: the menu waits.
  const std::string during_title = "SS3";
  const auto typed_early = PlayNarrated(during_title);
  EXPECT_EQ(typed_early->told.reads, reads);
  HeadlessPc drawn;
  drawn.keys.Type(during_title);
  Pc pc(drawn.AsDevices());
  MainProgram program(pc, StandardProblems(), nullptr);
  EXPECT_THROW(program.Run(), KeysExhausted);
  for (int row = 0; row < TextScreen::kRows; ++row) {
    EXPECT_EQ(typed_early->hw.screen.RowText(row), drawn.screen.RowText(row)) << row;
  }
  EXPECT_EQ(typed_early->hw.clock.Now(), drawn.clock.Now());
}

// The keys of a help bar are told with the first reading that shows them, then on request: the board that
// comes back after a rules page, a question or a new attempt is told without them, and another problem's
// bar is told with its board.
TEST(NarrationTest, AHelpBarIsToldWithItsFirstReadingAndThenOnlyOnRequest) {
  const std::string f1{'\0', static_cast<char>(kRulesKeyScanCode)};
  const std::string f2{'\0', static_cast<char>(kMenuKeyScanCode)};
  constexpr std::string_view kCavalosBar = "1,2,3,4,5,6,7,8,9 - MOVER. ESC - ABORTAR";
  constexpr std::string_view kDivisaoBar = "1,2,3 - MOVER. ESC - ABORTAR";
  struct Case {
    std::string name;
    std::string keys;
    std::string_view bar;
    bool told;  // by the last read
  };
  const Case cases[] = {
      {"cavalos' board", std::string(kToCavalosBoard), kCavalosBar, true},
      {"the board after the rules", std::string(kToCavalosBoard) + f1 + "x", kCavalosBar, false},
      {"the board after the question", std::string(kToCavalosBoard) + f2 + "n", kCavalosBar, false},
      {"a new attempt's board", kTooManyKnightMoves + "  ", kCavalosBar, false},
      {"divisao's board after cavalos'", std::string(kToCavalosBoard) + f2 + "s2 ", kDivisaoBar, true},
  };
  for (const Case& c : cases) {
    const auto run = PlayNarrated(c.keys);
    const std::string last = run->narrator().LastUtterance();
    EXPECT_NE(last.find("MOVER D"), std::string::npos) << c.name << ": " << last;
    EXPECT_EQ(last.find(c.bar) != std::string::npos, c.told) << c.name << ": " << last;
    EXPECT_NE(run->narrator().ReadAgain(Reread::kScreen).find(c.bar), std::string::npos) << c.name;
  }
}

TEST(NarrationTest, AVerdictIsToldFirst) {
  struct Case {
    std::string keys;
    std::vector<Utterance> told;  // the verdict, the move that ended the attempt, the rows it changed
  };
  const Case cases[] = {
      {kCavalosSolved, {{"PARABENS!", true}, {"cavalo de cima de casa 4 para casa 3"}, {"movimento actual : 16"}}},
      {kTooManyKnightMoves,
       {{"DEMASIADOS MOVIMENTOS. tenta novamente", true},
        {"cavalo de baixo de casa 1 para casa 6"},
        {"movimento actual : 21"}}},
  };
  for (const Case& c : cases) {
    const auto run = PlayNarrated(c.keys);
    EXPECT_EQ(run->told.reads.back(), c.told) << c.keys;
    // The board under the verdict is still the board, as it stands after that move: its glyphs are not
    // read as rows, and its cells, which the verdict's key wait does not take, type nothing.
    const auto grid = run->narrator().BoardGrid();
    ASSERT_EQ(grid.size(), 3u) << c.keys;
    for (const auto& row : grid) {
      for (const Narrator::GridCell& cell : row) EXPECT_EQ(cell.keys, "") << cell.name;
    }
  }
}

TEST(NarrationTest, TheBoardsNamesFollowTheProblemsState) {
  struct Case {
    std::string keys;
    std::string_view board;  // a part of the board's spoken model
  };
  const Case cases[] = {
      {"SS 1 1", "margem esquerda, filho 2 e pai; barco, na margem esquerda, com filho 1"},
      {"SS 1 1 ",
       "margem esquerda, filho 2 e pai; rio; barco, na margem direita, com filho 1; margem direita, ninguém"},
      // The containers side by side, in the screen's order, though their tops differ.
      {"SS 2 13", "recipiente 1, 0 de 7 unidades; recipiente 2, 13 de 13 unidades; recipiente 3, 7 de 19 unidades"},
      {"SS 3 16", "casa 6, cavalo de baixo; casa 1, vazia"},
      {"SS 4  ", "1 rainha: linha 1 coluna 1; 72 casas livres; rainha em linha 1 coluna 1"},
      {"SS 5 ",
       "no chão no lugar 2, bloco grande 8, seleccionado; no chão no lugar 4, bloco grande 9; "
       "no chão no lugar 6, bloco pequeno 1; no chão no lugar 7, bloco pequeno 2"},
  };
  for (const Case& c : cases) {
    const auto run = PlayNarrated(c.keys);
    const std::string board = run->narrator().Board();
    EXPECT_NE(board.find(c.board), std::string::npos) << c.keys << ": " << board;
  }
  // A board that is summed up still names every part in its grid.
  const auto run = PlayNarrated("SS 4  ");
  const auto grid = run->narrator().BoardGrid();
  ASSERT_EQ(grid.size(), 10u);
  for (const auto& row : grid) EXPECT_EQ(row.size(), 10u);
  EXPECT_EQ(grid[0][0].name, "linha 1 coluna 1, rainha, seleccionada");
  EXPECT_EQ(grid[0][1].name, "linha 1 coluna 2, atacada");
}

// Keys to a board and then a move, and what the move's read tells: the change in a phrase, never the
// list of every part that it touched.
TEST(NarrationTest, AMoveThatChangesManyPartsIsToldInAPhrase) {
  const std::string right = kRightKeyBytes;
  const std::string up = kUpKeyBytes;
  struct Case {
    std::string_view name;
    std::string to_board;  // the keys to the board
    std::string move;      // the keys of the move
    std::vector<Utterance> told;
  };
  const Case cases[] = {
      {"a cursor step", "SS 4 " + right, right, {{"linha 1 coluna 3, livre"}}},
      {"a cursor step onto an attacked square", "SS 4  ", right, {{"linha 1 coluna 2, atacada"}}},
      {"a queen put", "SS 4 ", " ", {{"rainha em linha 1 coluna 1"}, {"1 RAINHAS\n72 LIVRES"}}},
      {"a queen taken", "SS 4  ", " ", {{"linha 1 coluna 1, livre"}, {"0 RAINHAS\n100 LIVRES"}}},
      {"a Permuta step onto a big block's other half",
       "SS 5 " + right + right,
       right,
       {{"seleccionado bloco grande 9, no chão no lugar 5"}}},
      {"a Permuta pair grabbed",
       "SS 5 " + right + right + right,
       " ",
       {{"agarrados bloco grande 9 e bloco pequeno 1, no chão nos lugares 4 a 6"}}},
      {"a Permuta pair carried",
       "SS 5 " + right + right + right + " " + up,
       right,
       {{"agarrados bloco grande 9 e bloco pequeno 1, no ar nos lugares 5 a 7"}}},
      {"a person into the boat", "SS 1 ", "3", {{"barco na margem esquerda, com pai"}}},
      {"a person out of the boat", "SS 1 12 ", "1", {{"filho 1 sai do barco para a margem direita"}}},
      {"the last person out of the boat",
       "SS 1 1 ",
       "1",
       {{"filho 1 sai do barco para a margem direita"}, {"QUE PONHO NO BARCO ?"}}},
      {"the boat's crossing",
       "SS 1 3",
       " ",
       {{"o barco atravessa para a margem direita com pai"}, {"QUE TIRO DO BARCO ?"}}},
      {"a knight back where it came from",
       std::string(kToCavalosBoard) + "16",
       "61",
       {{"cavalo de baixo de casa 6 para casa 1"}, {"movimento actual : 2\nMOVER DE 1 a 9"}}},
  };
  for (const Case& c : cases) {
    const auto before = PlayNarrated(c.to_board);
    const auto run = PlayNarrated(c.to_board + c.move);
    ASSERT_GT(run->told.reads.size(), before->told.reads.size()) << c.name;
    EXPECT_EQ(run->told.reads.back(), c.told) << c.name;
  }
}

// A re-reading of a board with parts names each thing once: a status over parts that are told is left out,
// one over cells that no part covers is told after them.
TEST(NarrationTest, ARereadingOfTheBoardSaysEachThingOnce) {
  const std::string right = kRightKeyBytes;
  const std::string permuta_floor =
      "no chão no lugar 2, bloco grande 8; no chão no lugar 4, bloco grande 9; no chão no lugar 6, bloco pequeno 1; "
      "no chão no lugar 7, bloco pequeno 2; no chão no lugar 8, bloco pequeno 3";
  struct Case {
    std::string_view name;
    std::string keys;
    std::string board;
  };
  const Case cases[] = {
      {"travessia, a person in the boat", "SS 1 1",
       "margem esquerda, filho 2 e pai; barco, na margem esquerda, com filho 1; rio; margem direita, ninguém"},
      {"travessia, the boat just crossed", "SS 1 1 ",
       "margem esquerda, filho 2 e pai; rio; barco, na margem direita, com filho 1; margem direita, ninguém"},
      {"travessia, a person just out", "SS 1 12 1",
       "margem esquerda, pai; rio; barco, na margem direita, com filho 2; margem direita, filho 1"},
      {"permuta, a block selected", "SS 5 ",
       "no chão no lugar 2, bloco grande 8, seleccionado" + permuta_floor.substr(permuta_floor.find(';'))},
      {"permuta, an empty place selected", "SS 5 " + Repeated(right, 7), permuta_floor + "; lugar 9 no chão, vazio"},
      {"permuta, a pair held", "SS 5 " + Repeated(right, 3) + " ",
       "no chão no lugar 2, bloco grande 8; no chão no lugar 4, bloco grande 9, agarrado; "
       "no chão no lugar 6, bloco pequeno 1, agarrado; no chão no lugar 7, bloco pequeno 2; "
       "no chão no lugar 8, bloco pequeno 3"},
  };
  for (const Case& c : cases) EXPECT_EQ(PlayNarrated(c.keys)->narrator().Board(), c.board) << c.name;
}

// The keys that put queens on these squares, the selection starting on (1, 1).
std::string QueenKeys(const std::vector<std::pair<int, int>>& squares) {
  std::string keys;
  int row = 1, column = 1;
  for (const auto& [r, c] : squares) {
    for (; row < r; ++row) keys += kDownKeyBytes;
    for (; column < c; ++column) keys += kRightKeyBytes;
    for (; column > c; --column) keys += kLeftKeyBytes;
    keys += " ";
  }
  return keys;
}

TEST(NarrationTest, TheQueensBoardListsTheFreeSquaresWhenFewAreLeft) {
  struct Case {
    std::vector<std::pair<int, int>> queens;
    std::string_view board;
  };
  const Case cases[] = {
      {{{1, 3}, {3, 9}, {5, 5}}, "3 rainhas: linha 1 coluna 3, linha 3 coluna 9 e linha 5 coluna 5; 30 casas livres; "},
      {{{1, 3}, {3, 9}, {5, 5}, {7, 1}}, "; 16 casas livres; rainha em linha 7 coluna 1"},
      // Eleven free squares are only counted; six are listed.
      {{{1, 3}, {3, 9}, {5, 5}, {7, 1}, {10, 10}}, "; 11 casas livres; rainha em linha 10 coluna 10"},
      {{{1, 3}, {3, 9}, {5, 5}, {7, 1}, {9, 6}},
       "; 6 casas livres: linha 2 coluna 7, linha 4 coluna 2, linha 4 coluna 7, linha 6 coluna 7, linha 6 coluna 10 e "
       "linha 10 coluna 8; rainha em linha 9 coluna 6"},
  };
  for (const Case& c : cases) {
    const std::string board = PlayNarrated("SS 4 " + QueenKeys(c.queens))->narrator().Board();
    EXPECT_NE(board.find(c.board), std::string::npos) << board;
  }
}

// The keys that take the pair at each first place, lift it, carry it to the second and lower it there, the
// selection starting on place 2.
std::string PermutaKeys(const std::vector<std::pair<int, int>>& moves) {
  std::string keys;
  int place = 2;
  const auto travel = [&](int to) {
    for (; place < to; ++place) keys += kRightKeyBytes;
    for (; place > to; --place) keys += kLeftKeyBytes;
  };
  for (const auto& [grab, lower] : moves) {
    travel(grab);
    keys += " " + kUpKeyBytes;
    travel(lower);
    keys += kDownKeyBytes + " ";
  }
  return keys;
}

// Every problem's verdicts are declared by the key wait after them: told first, in their own words and
// nothing else, then the move that ended the attempt, never again among the rows; a click on them types the
// Space that a click anywhere types.
TEST(NarrationTest, EveryVerdictIsDeclaredAndToldFirst) {
  const std::vector<std::pair<int, int>> covering_queens = SolutionPairs("rainhas");
  std::vector<std::pair<int, int>> six_queens = {{1, 1}};
  six_queens.insert(six_queens.end(), covering_queens.begin(), covering_queens.end());
  const std::string divisao_sixteen = SolutionKeys("divisao");
  const std::string lowerings = PermutaKeys(std::vector<std::pair<int, int>>(33, {5, 5}));
  struct Case {
    std::string_view name;
    std::string keys;
    std::string_view verdict;
    std::string_view then;  // what comes next: the move that ended the attempt, else the key prompt
  };
  const Case cases[] = {
      {"travessia solved", "SS 1 " + SolutionKeys("travessia"), "PARABENS!", "PRIME UMA TECLA"},
      {"travessia overload", "SS 1 13 ", "PESO A MAIS! TENTA OUTRA VEZ.", "PRIME UMA TECLA"},
      {"divisao solved", "SS 2 " + divisao_sixteen, "PARABENS! CONSEGUISTE!",
       "recipiente 1, 0 de 7 unidades; recipiente 2, 10 de 13 unidades"},
      {"divisao, too many pours", "SS 2 " + Repeated("1331", 5) + divisao_sixteen,
       "DEMASIADOS MOVIMENTOS. tenta novamente", "recipiente 1, 0 de 7 unidades; recipiente 2, 10 de 13 unidades"},
      {"divisao, credit spent", "SS 2 " + Repeated("1331", 20) + "13",
       "DEMASIADOS MOVIMENTOS. nao tens mais credito: tenta novamente",
       "recipiente 1, 0 de 7 unidades; recipiente 3, 7 de 19 unidades"},
      {"cavalos solved", kCavalosSolved, "PARABENS!", "cavalo de cima de casa 4 para casa 3"},
      {"cavalos, too many moves", kTooManyKnightMoves, "DEMASIADOS MOVIMENTOS. tenta novamente",
       "cavalo de baixo de casa 1 para casa 6"},
      {"rainhas solved", "SS 4 " + QueenKeys(covering_queens), "CONSEGUISTE! PARABENS!", "rainha em linha 9 coluna 7"},
      {"rainhas, too many queens", "SS 4 " + QueenKeys(six_queens), "DEMASIADAS RAINHAS. tenta novamente",
       "rainha em linha 9 coluna 7"},
      {"permuta solved", "SS 5 " + PermutaKeys(SolutionPairs("permuta")), "CONSEGUISTE! PARABENS!",
       "seleccionado bloco grande 9, no chão no lugar 23"},
      // The 33rd lowering is the verdict, before the pair is let go.
      {"permuta, too many lowerings", "SS 5 " + lowerings.substr(0, lowerings.size() - 1),
       "DEMASIADOS MOVIMENTOS. tenta novamente",
       "agarrados bloco grande 9 e bloco pequeno 1, no chão nos lugares 4 a 6"},
  };
  for (const Case& c : cases) {
    const auto run = PlayNarrated(c.keys);
    const std::vector<Utterance>& last = run->told.reads.back();
    ASSERT_GE(last.size(), 2u) << c.name;
    EXPECT_EQ(last.front(), (Utterance{std::string(c.verdict), true})) << c.name;
    EXPECT_EQ(last[1].text, c.then) << c.name;
    for (std::size_t i = 1; i < last.size(); ++i) {
      EXPECT_FALSE(last[i].verdict) << c.name;
      EXPECT_EQ(last[i].text.find(c.verdict.substr(0, 9)), std::string::npos) << c.name << ": " << last[i].text;
    }
    int declared = 0;
    for (const PointerTarget& target : run->hw.keys.OfferedTargets()) {
      if (target.role != TargetRole::kVerdict) continue;
      ++declared;
      EXPECT_EQ(KeysForClick(run->hw.keys.OfferedTargets(), target.area.top_row, target.area.left_column), " ")
          << c.name;
    }
    EXPECT_GT(declared, 0) << c.name;
  }
}

// F1's rules page is told like any new screen, and so is the board it gives back; F2's question is told as
// the row it changes.
TEST(NarrationTest, TheRulesPageAndTheBackToMenuQuestionAreToldLikeAnyScreen) {
  const std::string f1{'\0', static_cast<char>(kRulesKeyScanCode)};
  const std::string f2{'\0', static_cast<char>(kMenuKeyScanCode)};
  const std::size_t board_read = PlayNarrated(kToCavalosBoard)->told.reads.size() - 1;
  const auto run = PlayNarrated(std::string(kToCavalosBoard) + f1 + "x" + f2 + "n");
  const auto& reads = run->told.reads;
  // The board's read, F1 (the rules), the key after it (the board again), F2 (the question), and the read
  // the answer "n" gave back.
  ASSERT_EQ(reads.size(), board_read + 5);
  const auto told = [&](std::size_t read) {
    std::string text;
    for (const Utterance& utterance : reads[read]) text += utterance.text + "\n";
    return text;
  };
  const std::string rules = told(board_read + 1);
  for (const char* words : {"CAVALOS: REGRAS E TECLAS", "Troca os cavalos de cima com os de baixo",
                            "Swap the upper knights", "F1 - estas regras", "F2 - voltar ao menu", "PRIME UMA TECLA"}) {
    EXPECT_NE(rules.find(words), std::string::npos) << words << "\n" << rules;
  }
  EXPECT_LT(rules.find("REGRAS E TECLAS"), rules.find("Swap the upper knights"));  // top to bottom
  EXPECT_NE(told(board_read + 2).find("MOVER DE 1 a 9"), std::string::npos) << told(board_read + 2);
  EXPECT_EQ(told(board_read + 3), "VOLTAR AO MENU? (S/N)\n");
  EXPECT_NE(told(board_read + 4).find("MOVER DE 1 a 9"), std::string::npos) << told(board_read + 4);
}

TEST(NarrationTest, TheRereadingKeysTellTheScreenTheBoardOrTheLastAndSayWhenThereIsNone) {
  Narrator nothing_yet;
  EXPECT_EQ(nothing_yet.ReadAgain(Reread::kLastUtterance), "Nada dito ainda.");
  EXPECT_EQ(nothing_yet.ReadAgain(Reread::kBoard), "Sem tabuleiro.");

  const auto menu = PlayNarrated("SS ");
  const Narrator& at_menu = menu->narrator();
  EXPECT_EQ(at_menu.ReadAgain(Reread::kScreen), at_menu.WholeScreen());
  EXPECT_EQ(at_menu.ReadAgain(Reread::kBoard), "Sem tabuleiro.");
  EXPECT_EQ(at_menu.ReadAgain(Reread::kLastUtterance), at_menu.LastUtterance());
  EXPECT_TRUE(at_menu.LastUtterance().ends_with("QUE QUERES?")) << at_menu.LastUtterance();

  const auto board = PlayNarrated(kToCavalosBoard);
  EXPECT_EQ(board->narrator().ReadAgain(Reread::kBoard), board->narrator().Board());
  EXPECT_TRUE(board->narrator().Board().starts_with("casa 7, cavalo de cima; casa 8, vazia"));
}

TEST(NarrationTest, AMoveTheRulesRefuseIsToldAsAVerdictByTheNextRead) {
  struct Case {
    std::string keys;
    std::string verdict;
    std::string_view then;  // how the read goes on: the screen's own prompt, as ever
  };
  const Case cases[] = {
      {"SS 3 51", "casa 5 vazia", "MOVER DE 1 a 9"},
      {"SS 3 12", "de 1 não se salta para 2", "MOVER DE 1 a 9"},
      {"SS 3 1676", "casa 6 ocupada", "MOVER DE 1 a 9"},
      {"SS 2 31", "recipiente 3 vazio", "MOVER DO RECIPIENTE NUMERO"},
      {"SS 2 11", "recipiente 1 para si mesmo, nada despejado", "MOVER DO RECIPIENTE NUMERO"},
      {"SS 1 11", "filho 1 não está nesta margem", ""},
      {"SS 1 1 2", "filho 2 não está no barco", ""},
      {"SS 5  ", "aqui não há par", ""},
  };
  for (const Case& c : cases) {
    const auto run = PlayNarrated(c.keys);
    const std::vector<Utterance>& read = run->told.reads.back();
    ASSERT_FALSE(read.empty()) << c.keys;
    EXPECT_EQ(read.front(), (Utterance{c.verdict, true})) << c.keys;
    EXPECT_NE(run->narrator().LastUtterance().find(c.then), std::string::npos) << c.keys;
    // Told once: no read after it tells it again.
    const auto verdicts = [](const NarratedRun& played) {
      int count = 0;
      for (const auto& told : played.told.reads) count += told.front().verdict ? 1 : 0;
      return count;
    };
    EXPECT_EQ(verdicts(*PlayNarrated(c.keys + "9")), verdicts(*run)) << c.keys;
  }
  // A move the rules take is no verdict.
  EXPECT_FALSE(PlayNarrated("SS 3 16")->told.reads.back().front().verdict);
}

TEST(NarrationTest, AReadingTellsTheBoardByWhatIsWhereAndTheRereadingKeyEverySquare) {
  const auto run = PlayNarrated(kToCavalosBoard);
  const std::string reading = run->told.reads.back().back().text;
  EXPECT_TRUE(reading.ends_with("\ncavalo de cima: 7, 9; cavalo de baixo: 1, 3")) << reading;
  EXPECT_EQ(reading.find("vazia"), std::string::npos) << reading;
  EXPECT_EQ(run->narrator().ReadAgain(Reread::kBoard),
            "casa 7, cavalo de cima; casa 8, vazia; casa 9, cavalo de cima; casa 4, vazia; casa 5, vazia; "
            "casa 6, vazia; casa 1, cavalo de baixo; casa 2, vazia; casa 3, cavalo de baixo");
  // Parts that each hold something of their own are told as they are.
  const auto divisao = PlayNarrated("SS 2 ");
  EXPECT_TRUE(divisao->narrator().LastUtterance().ends_with(
      "recipiente 1, 7 de 7 unidades; recipiente 2, 13 de 13 unidades; recipiente 3, 0 de 19 unidades"))
      << divisao->narrator().LastUtterance();
}

// In English, from the last answer to the menu: the title announced, its last frame, then the menu, each one utterance,
// word for word (the problems' names stay the original's, glossed in English).
TEST(NarrationTest, InEnglishTheTitleAndTheMenuAreReadWordForWord) {
  const InEnglish english;
  const std::size_t asked = PlayNarrated("N")->told.reads.size();
  const auto run = PlayNarrated("NN ");
  const auto& reads = run->told.reads;
  ASSERT_EQ(reads.size(), asked + 3);
  EXPECT_EQ(
      reads[asked],
      (std::vector<Utterance>{{"title playing; when it ends, a key goes on to the menu, even one pressed before"}}));
  EXPECT_EQ(reads[asked + 1], (std::vector<Utterance>{{"THINKING IS OUR PROFESSION\n"
                                                       "LET US THINK FOR YOU\n"
                                                       "Program written in 1996 by TelBrix Corporation"}}));
  const std::string menu =
      "AVAILABLE PROBLEMS:\n"
      "1 - Travessia2 (river crossing)\n"
      "2 - Divisao2 (split the milk)\n"
      "3 - Cavalos (knights)\n"
      "4 - Rainhas (queens)\n"
      "5 - Permuta (swap the blocks)\n"
      "6 - Ratoeira (mousetrap)\n"
      "0 - quit\n"
      "YOUR CHOICE?";
  EXPECT_EQ(reads[asked + 2], (std::vector<Utterance>{{menu}}));
  EXPECT_EQ(run->narrator().LastUtterance(), menu);
  EXPECT_EQ(run->narrator().WholeScreen(), menu);
}

}  // namespace
}  // namespace problemas::testing
