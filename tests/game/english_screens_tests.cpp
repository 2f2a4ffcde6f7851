// Every screen of the game in English beside its Portuguese twin: the same program, the same keys (the
// answers are the language's own letters), the screen taken where the next key is waited for. Each pair
// must show an English screen that the original's layout still holds:
//   (a) no word of the original's Portuguese is left on the English screen;
//   (b) the frames are the original's: every cell that holds a frame or block glyph in either twin holds
//       the same glyph in the same attribute in both, and the rows that hold any text are the same rows;
//   (c) no English text runs past its field: the frames split each row into fields, and a field the
//       Portuguese row leaves blank stays blank in English; and no English text reaches a row's last
//       column where the original has none (it would run on into the next row, or scroll the screen).
// A rules page (F1) is laid out from the bottom and in Portuguese shows its English half under the
// Portuguese one; in English it shows one half, so (b) compares its rows with the Portuguese page's
// rows less its English half, and (c) is the page's own width.

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "headless_fixture.hpp"
#include "pc/attempt_loop.hpp"
#include "pc/pages.hpp"
#include "permuta/permuta_play.hpp"
#include "platform/cp437.hpp"
#include "platform/translation.hpp"
#include "problems/cavalos/cavalos.hpp"
#include "problems/divisao/divisao.hpp"
#include "problems/permuta/permuta.hpp"
#include "problems/rainhas/rainhas.hpp"
#include "problems/travessia/travessia.hpp"
#include "program/main_program.hpp"
#include "solutions.hpp"
#include "title/title_sequence.hpp"

namespace problemas::testing {
namespace {

// Words of the original's Portuguese texts as the screens show them (every screen below, the rules pages
// and the title's), compared in lower case. Left out: the problems', the program's and entry 6's names,
// the company's name and address, the names of keys (ESC, SPACE), and words that are English too (a, e,
// o, as, do, no, um, tens, sons, par, menu, diagonal, divide, ver as in the version number).
const std::set<std::string_view, std::less<>> kPortugueseWords = {
    "abandonar", "abortar", "acaba", "acabar", "actual", "agarra", "agarrar", "alguns", "anda", "ao", "aos", "assim",
    "ataque", "atravessa", "atravessar", "baixo", "barco", "bons", "brincadeira", "cada", "casa", "casas", "cavalo",
    "chao", "chegada", "cima", "clientes", "coloca", "colocar", "coluna", "com", "conseguiste", "conta", "cor",
    "credito", "criadores", "da", "das", "de", "deixe", "demasiadas", "demasiados", "demonstrar", "depois", "desce",
    "descida", "desenvolvido", "desfaz", "despeja", "diferentes", "direita", "direito", "disponiveis", "disponivel",
    "dois", "domina", "dos", "duas", "em", "empresa", "encher", "entrar", "entre", "escolher", "escreve", "esquerda",
    "esta", "estas", "este", "estes", "esvaziar", "exactamente", "filho", "filhos", "fim", "gente", "grande", "grandes",
    "iguais", "inserir", "ja", "juntas", "junto", "juntos", "lado", "larga", "largar", "leite", "leva", "linha",
    "linhas", "livres", "lugares", "mais", "margem", "meio", "menos", "mesmo", "metade", "minimo", "minimos", "mover",
    "movimento", "movimentos", "na", "nao", "nos", "nossa", "nosso", "nossos", "novamente", "numa", "numero", "nunca",
    "objectos", "os", "ou", "outra", "outras", "outro", "outros", "pai", "para", "parabens", "partes", "partida",
    "passam", "passar", "passo", "passos", "pela", "pensar", "pequena", "pequenas", "pergunta", "pesam", "peso", "poe",
    "ponho", "por", "posicoes", "precisos", "prime", "primeira", "primeiro", "profissao", "programa", "programas",
    "qual", "quando", "que", "quem", "queres", "quiser", "rainha", "recipiente", "recipientes", "regras", "resolver",
    "resolvido", "retirar", "rio", "salta", "salto", "saltos", "sao", "se", "segue", "seguinte", "seleccionar",
    "sempre", "serve", "setas", "sobe", "som", "souberes", "tabuleiro", "tecla", "teclado", "teclas", "tem", "tenta",
    "tentativa", "tira", "tirar", "tiro", "toca", "todas", "todos", "trabalho", "transporta", "troca", "tudo", "uma",
    "unidades", "vazia", "vazio", "vez", "vezes", "voce", "voltar", "xadrez",
    // Their accented letters as code page 437 writes them.
    "até"_cp437, "está"_cp437, "há"_cp437, "início"_cp437, "máximo"_cp437, "mínimo"_cp437, "numérico"_cp437,
    "números"_cp437, "peça"_cp437, "peças"_cp437, "pôr"_cp437, "recomeça"_cp437, "soluçao"_cp437, "só"_cp437,
    "também"_cp437, "três"_cp437, "têm"_cp437, "à"_cp437};

constexpr bool IsFrameGlyph(std::uint8_t glyph) { return glyph >= 0xB0 && glyph <= 0xDF; }
constexpr bool IsBlank(std::uint8_t glyph) { return glyph == ' ' || glyph == 0 || glyph == 0xFF; }
constexpr bool IsText(std::uint8_t glyph) { return !IsBlank(glyph) && !IsFrameGlyph(glyph); }
// ASCII letters and code page 437's accented ones, which Portuguese words are made of.
constexpr bool IsLetter(std::uint8_t glyph) {
  return (glyph >= 'A' && glyph <= 'Z') || (glyph >= 'a' && glyph <= 'z') || (glyph >= 0x80 && glyph <= 0xA5);
}

bool RowHasText(const TextScreen& screen, int row) {
  for (int column = 0; column < TextScreen::kColumns; ++column) {
    if (IsText(screen.At(row, column).glyph)) return true;
  }
  return false;
}

// (a) The Portuguese words on a screen, each with its row.
std::vector<std::string> PortugueseWordsOn(const TextScreen& screen) {
  std::vector<std::string> found;
  for (int row = 0; row < TextScreen::kRows; ++row) {
    const std::string text = screen.RowText(row);
    for (std::size_t at = 0; at < text.size();) {
      if (!IsLetter(static_cast<std::uint8_t>(text[at]))) {
        ++at;
        continue;
      }
      std::string word;
      for (; at < text.size() && IsLetter(static_cast<std::uint8_t>(text[at])); ++at) {
        const char c = text[at];
        word += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
      }
      if (kPortugueseWords.contains(word)) found.push_back(word + " (row " + std::to_string(row) + ")");
    }
  }
  return found;
}

// (b) The frame and block cells where the twins differ.
std::vector<std::string> FrameDifferences(const TextScreen& english, const TextScreen& portuguese) {
  std::vector<std::string> differences;
  for (int row = 0; row < TextScreen::kRows; ++row) {
    for (int column = 0; column < TextScreen::kColumns; ++column) {
      const Cell& en = english.At(row, column);
      const Cell& pt = portuguese.At(row, column);
      if ((IsFrameGlyph(en.glyph) || IsFrameGlyph(pt.glyph)) && !(en == pt)) {
        differences.push_back("cell " + std::to_string(row) + "," + std::to_string(column));
      }
    }
  }
  return differences;
}

// Each row as "t" (holds text) or "." (holds none), top to bottom.
std::string TextRows(const TextScreen& screen, int first = 0, int last = TextScreen::kRows - 1) {
  std::string rows;
  for (int row = first; row <= last; ++row) rows += RowHasText(screen, row) ? 't' : '.';
  return rows;
}

// (c) The cells of English text in a field the Portuguese row leaves blank. A field is a run of cells
// between frame glyphs (the twins' frames are the same, (b)), or the whole row where it has none.
std::vector<std::string> TextOutsideFields(const TextScreen& english, const TextScreen& portuguese) {
  std::vector<std::string> outside;
  for (int row = 0; row < TextScreen::kRows; ++row) {
    for (int start = 0; start < TextScreen::kColumns;) {
      if (IsFrameGlyph(portuguese.At(row, start).glyph)) {
        ++start;
        continue;
      }
      int end = start;
      bool portuguese_text = false;
      for (; end < TextScreen::kColumns && !IsFrameGlyph(portuguese.At(row, end).glyph); ++end) {
        portuguese_text = portuguese_text || IsText(portuguese.At(row, end).glyph);
      }
      for (int column = start; column < end && !portuguese_text; ++column) {
        if (IsText(english.At(row, column).glyph)) {
          outside.push_back("row " + std::to_string(row) + " columns " + std::to_string(start) + ".." +
                            std::to_string(end - 1) + ": " + english.RowText(row));
          break;
        }
      }
      start = end;
    }
  }
  // A text that reaches a row's last cell runs on into the next row (on the bottom row it scrolls the
  // screen up): English text there only where the original has text there too.
  constexpr int kLast = TextScreen::kColumns - 1;
  for (int row = 0; row < TextScreen::kRows; ++row) {
    if (IsText(english.At(row, kLast).glyph) && !IsText(portuguese.At(row, kLast).glyph)) {
      outside.push_back("row " + std::to_string(row) + "'s last cell");
    }
  }
  return outside;
}

enum class Layout {
  kScreen,     // the twins' rows and fields are the same
  kRulesPage,  // the English page is the Portuguese one less its English half
};

struct EnglishScreen {
  std::string name;
  // The program that shows the screen: the whole game, the title, or one problem's driver.
  std::function<void(Pc&)> run;
  // The keys to the screen, typed in the language being played (YesKey() is its answer).
  std::function<void(ScriptedKeyboard&)> keys;
  Layout layout = Layout::kScreen;
};

// The screen at the read after the last scripted key, and whether every key was taken to get there.
struct Twin {
  TextScreen screen;
  bool waiting = false;  // the program was waiting for a key, not finished
  std::size_t keys_left = 0;
};

Twin Play(const EnglishScreen& c, std::string_view language) {
  EXPECT_TRUE(SetLanguage(language));
  HeadlessPc hw;
  Pc pc{hw.AsDevices()};
  c.keys(hw.keys);
  Twin twin;
  try {
    c.run(pc);
  } catch (const KeysExhausted&) {
    twin.waiting = true;
  }
  twin.screen = hw.screen;
  twin.keys_left = hw.keys.Pending();
  SetLanguage(kOriginalLanguage);
  return twin;
}

// The whole game from its opening page: the real title skipped, as the title has a case of its own.
void Game(Pc& pc) {
  MainProgram(pc, StandardProblems(), [](Pc&) {}).Run();
}
// The game with five problems that are solved as soon as they are chosen: the way to the final screen.
void GameOfSolvedProblems(Pc& pc) {
  static constexpr ProblemEntry kSolvedAtOnce[] = {
      {'1', "  1 - Travessia2", [](Pc&) { return ProblemEnd::kSolved; }},
      {'2', "  2 - Divisao2", [](Pc&) { return ProblemEnd::kSolved; }},
      {'3', "  3 - Cavalos", [](Pc&) { return ProblemEnd::kSolved; }},
      {'4', "  4 - Rainhas", [](Pc&) { return ProblemEnd::kSolved; }},
      {'5', "  5 - Permuta", [](Pc&) { return ProblemEnd::kSolved; }},
  };
  MainProgram(pc, kSolvedAtOnce, [](Pc&) {}).Run();
}
template <ProblemEnd (*Driver)(Pc&)>
void Problem(Pc& pc) {
  Driver(pc);
}

void Yes(ScriptedKeyboard& keys) { keys.Type(YesKey()); }

// Queens put down with the arrows, from square (1, 1), where every attempt starts the selection.
void PutQueens(ScriptedKeyboard& keys, const std::vector<std::pair<int, int>>& squares) {
  int at_row = 1, at_column = 1;
  for (const auto& [row, column] : squares) {
    for (; at_row < row; ++at_row) keys.Down();
    for (; at_column < column; ++at_column) keys.Right();
    for (; at_column > column; --at_column) keys.Left();
    keys.Type(" ");
  }
}

std::vector<EnglishScreen> Screens() {
  using Keys = ScriptedKeyboard;
  const auto type = [](std::string text) { return [text](Keys& keys) { keys.Type(text); }; };
  const auto repeated = [](std::string_view text, int times) {
    std::string keys;
    for (int i = 0; i < times; ++i) keys += text;
    return keys;
  };
  std::vector<EnglishScreen> screens = {
      {"opening page and sound question", Game, [](Keys&) {}},
      {"colour question", Game, Yes},
      {"title's last frame", TitleSequence, [](Keys&) {}},
      {"menu", Game,
       [](Keys& keys) {
         Yes(keys);
         Yes(keys);
       }},
      {"entry 6", Game,
       [](Keys& keys) {
         Yes(keys);
         Yes(keys);
         keys.Type("6");
       }},
      {"final screen", GameOfSolvedProblems,
       [](Keys& keys) {
         Yes(keys);
         Yes(keys);
         keys.Type("12345");
       }},
  };
  struct ProblemScreens {
    std::string problem;
    std::function<void(Pc&)> run;
    std::string page_key;
    std::vector<std::pair<std::string, std::function<void(Keys&)>>> after_page;
  };
  const std::vector<std::pair<int, int>> queens = SolutionPairs("rainhas");
  std::vector<std::pair<int, int>> six_queens = {{1, 1}};
  six_queens.insert(six_queens.end(), queens.begin(), queens.end());
  const ProblemScreens problems[] = {
      {"Travessia",
       Problem<RunTravessia>,
       " ",
       {{"loading prompt", [](Keys&) {}},
        {"unloading prompt after a crossing", type("12 ")},
        {"loading prompt after a son got out", type("12 1 ")},
        {"overweight", type("13 ")},
        {"solved", type(SolutionKeys("travessia"))}}},
      {"Divisao",
       Problem<RunDivisao>,
       " ",
       {{"first prompt", [](Keys&) {}},
        {"second prompt", type("1")},
        {"after two pours", type("1323")},
        {"too many pours", type(repeated("12", 9) + SolutionKeys("divisao"))},
        {"credit spent", type(repeated("12", 41))},
        {"solved", type(SolutionKeys("divisao"))}}},
      {"Cavalos",
       Problem<RunCavalos>,
       " ",
       {{"first prompt", [](Keys&) {}},
        {"second prompt", type("1")},
        {"after two moves", type("1638")},
        {"too many moves", type("1661" + SolutionKeys("cavalos"))},
        {"move limit", type(repeated("1661", 10) + "16")},
        {"solved", type(SolutionKeys("cavalos"))}}},
      {"Rainhas",
       Problem<RunRainhas>,
       " ",
       {{"board", [](Keys&) {}},
        {"two queens down",
         [](Keys& keys) {
           PutQueens(keys, {{1, 1}, {2, 3}});
         }},
        {"too many queens", [six_queens](Keys& keys) { PutQueens(keys, six_queens); }},
        {"solved", [queens](Keys& keys) { PutQueens(keys, queens); }}}},
      {"Permuta",
       Problem<RunPermuta>,
       "k",
       {{"board", [](Keys&) {}},
        {"a pair lowered",
         [](Keys& keys) {
           MoveScript(keys).Play({5, 10});
         }},
        {"too many lowerings",
         [](Keys& keys) {
           MoveScript moves(keys);
           moves.Play({5, 5});
           moves.PlayAll(kNineLoweringSolution);
         }},
        {"lowering limit",
         [](Keys& keys) {
           MoveScript moves(keys);
           for (int lowering = 0; lowering <= kLoweringLimit; ++lowering) moves.Play({5, 5});
         }},
        {"solved", [](Keys& keys) { MoveScript(keys).PlayAll(kNineLoweringSolution); }}}},
  };
  for (const ProblemScreens& p : problems) {
    screens.push_back({p.problem + " instruction page", p.run, [](Keys&) {}});
    const std::string page_key = p.page_key;
    for (const auto& [name, keys_after_page] : p.after_page) {
      const auto to_screen = keys_after_page;
      screens.push_back({p.problem + " " + name, p.run, [page_key, to_screen](Keys& keys) {
                           keys.Type(page_key);
                           to_screen(keys);
                         }});
    }
    screens.push_back({p.problem + " rules page (F1)", p.run, [page_key](Keys& keys) { keys.Type(page_key).F(1); },
                       Layout::kRulesPage});
    screens.push_back(
        {p.problem + " back to the menu question (F2)", p.run, [page_key](Keys& keys) { keys.Type(page_key).F(2); }});
  }
  return screens;
}

class EnglishScreenTest : public ::testing::TestWithParam<std::size_t> {};

TEST_P(EnglishScreenTest, HoldsNoPortugueseInTheOriginalsFramesAndFields) {
  const EnglishScreen c = Screens()[GetParam()];
  const Twin portuguese = Play(c, "pt");
  const Twin english = Play(c, "en");
  // The path itself: the Portuguese game takes every key and waits for the next one there.
  ASSERT_TRUE(portuguese.waiting);
  ASSERT_EQ(portuguese.keys_left, 0u);
  // The English game answers and moves with the same keys (its own answer letters).
  EXPECT_TRUE(english.waiting);
  EXPECT_EQ(english.keys_left, 0u) << "the English game left keys unread";

  EXPECT_EQ(PortugueseWordsOn(english.screen), std::vector<std::string>{});
  EXPECT_EQ(FrameDifferences(english.screen, portuguese.screen), std::vector<std::string>{});
  if (c.layout == Layout::kScreen) {
    EXPECT_EQ(TextRows(english.screen), TextRows(portuguese.screen));
    EXPECT_EQ(TextOutsideFields(english.screen, portuguese.screen), std::vector<std::string>{});
  } else {
    // The Portuguese page: title, its Portuguese half down to its keys line, a blank row, the English
    // half down to its keys line, a blank row, the prompt on the bottom row. The English page is the
    // same from its title to its first keys line's blank row, then the prompt.
    std::vector<int> keys_rows;
    for (int row = 0; row < TextScreen::kRows; ++row) {
      if (TrimmedRow(portuguese.screen, row).find("F1 - ") != std::string::npos) keys_rows.push_back(row);
    }
    ASSERT_EQ(keys_rows.size(), 2u);
    int first = 0;
    while (first < TextScreen::kRows && !RowHasText(portuguese.screen, first)) ++first;
    const std::string portuguese_half = TextRows(portuguese.screen, first, keys_rows[0] + 1);
    const std::string english_page(TextRows(english.screen).substr(TextScreen::kRows - portuguese_half.size() - 1));
    EXPECT_EQ(english_page, portuguese_half + "t");
    EXPECT_EQ(TextRows(english.screen, 0, TextScreen::kRows - static_cast<int>(portuguese_half.size()) - 2),
              std::string(TextScreen::kRows - portuguese_half.size() - 1, '.'));
    for (int row = 0; row < TextScreen::kRows; ++row) {
      EXPECT_LE(TrimmedRow(english.screen, row).size(), static_cast<std::size_t>(kRulesPageWidth)) << row;
    }
  }
}

// The checks themselves, on a Portuguese screen of a framed field and an English one made from it: each
// fault the table looks for is found where it is, and a translation that stays in its field passes.
TEST(EnglishScreenChecksTest, FindEachFaultWhereItIs) {
  const auto write = [](TextScreen& screen, int row, int column, std::string_view text) {
    screen.MoveCursor(row, column);
    for (char c : text) screen.Write(static_cast<std::uint8_t>(c));
  };
  TextScreen portuguese;
  write(portuguese, 5, 10, "\xb3MOVER DE...  \xb3");  // a field between two frame glyphs, blank to its right
  write(portuguese, 7, 0, "QUE QUERES?");
  TextScreen english = portuguese;
  write(english, 5, 11, "MOVE FROM... ");
  write(english, 7, 0, "YOUR CHOICE?");  // longer, into the blanks of a field that has text
  EXPECT_EQ(PortugueseWordsOn(english), std::vector<std::string>{});
  EXPECT_EQ(FrameDifferences(english, portuguese), std::vector<std::string>{});
  EXPECT_EQ(TextRows(english), TextRows(portuguese));
  EXPECT_EQ(TextOutsideFields(english, portuguese), std::vector<std::string>{});

  TextScreen faulty = english;
  write(faulty, 5, 11, "MOVE FROM THERE");  // over the frame and on into the blank field past it
  write(faulty, 9, 0, "PRESS A KEY");       // a row the original leaves blank
  write(faulty, 7, 14, "QUE");              // a word left behind
  write(faulty, 7, 79, "!");                // the row's last cell
  EXPECT_EQ(PortugueseWordsOn(faulty), std::vector<std::string>{"que (row 7)"});
  EXPECT_EQ(FrameDifferences(faulty, portuguese), std::vector<std::string>{"cell 5,24"});
  EXPECT_NE(TextRows(faulty), TextRows(portuguese));
  const std::vector<std::string> outside = TextOutsideFields(faulty, portuguese);
  ASSERT_EQ(outside.size(), 3u);
  EXPECT_TRUE(outside[0].starts_with("row 5 columns 25..79")) << outside[0];
  EXPECT_TRUE(outside[1].starts_with("row 9 columns 0..79")) << outside[1];
  EXPECT_EQ(outside[2], "row 7's last cell");
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, EnglishScreenTest, ::testing::Range<std::size_t>(0, Screens().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& param_info) {
                           const std::string words = Screens()[param_info.param].name;
                           std::string name;
                           for (char c : words) {
                             if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
                               name += c;
                             } else if (!name.empty() && name.back() != '_') {
                               name += '_';
                             }
                           }
                           if (!name.empty() && name.back() == '_') name.pop_back();
                           return name;
                         });

}  // namespace
}  // namespace problemas::testing
