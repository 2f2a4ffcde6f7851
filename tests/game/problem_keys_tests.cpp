// F1 (the rules) and F2 (back to the menu) on every screen of every problem where a key is read. Each
// problem is played along a path that passes its instruction page, its prompts, its failure verdicts and
// its success banner; then the same path again with F1 (or F2) typed before each of its keystrokes in turn.
// The screen, the tones, the clock and the end must come out as on the plain path.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "headless_fixture.hpp"
#include "pc/attempt_loop.hpp"
#include "permuta/permuta_play.hpp"
#include "problems/cavalos/cavalos.hpp"
#include "problems/cavalos/cavalos_driver.hpp"
#include "problems/divisao/divisao.hpp"
#include "problems/divisao/divisao_driver.hpp"
#include "problems/permuta/permuta.hpp"
#include "problems/permuta/permuta_driver.hpp"
#include "problems/rainhas/rainhas.hpp"
#include "problems/rainhas/rainhas_driver.hpp"
#include "problems/travessia/travessia.hpp"
#include "problems/travessia/travessia_driver.hpp"
#include "program/main_program.hpp"
#include "solutions.hpp"

namespace problemas::testing {
namespace {

// Keystrokes in order: an ordinary key's byte, or 0 and a scan code.
class Keystrokes {
 public:
  Keystrokes& Type(std::string_view text) {
    for (char c : text) keys_.emplace_back(1, c);
    return *this;
  }
  Keystrokes& Extended(std::uint8_t scan_code) {
    keys_.push_back(std::string{'\0', static_cast<char>(scan_code)});
    return *this;
  }
  Keystrokes& Escape() { return Type("\x1b"); }
  Keystrokes& Repeat(std::string_view text, int times) {
    for (int i = 0; i < times; ++i) Type(text);
    return *this;
  }

  std::size_t size() const { return keys_.size(); }
  const std::string& operator[](std::size_t k) const { return keys_[k]; }
  // The bytes of the keystrokes before keystroke k.
  std::size_t BytesBefore(std::size_t k) const {
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < k; ++i) bytes += keys_[i].size();
    return bytes;
  }
  // All of them, with `inserted` typed just before keystroke k.
  void TypeInto(ScriptedKeyboard& keyboard, std::size_t k = ~std::size_t{0},
                const Keystrokes* inserted = nullptr) const {
    for (std::size_t i = 0; i < keys_.size(); ++i) {
      if (i == k && inserted != nullptr) inserted->TypeInto(keyboard);
      const std::string& key = keys_[i];
      if (key.size() == 2) {
        keyboard.Extended(static_cast<std::uint8_t>(key[1]));
      } else {
        keyboard.Key(static_cast<std::uint8_t>(key[0]));
      }
    }
  }

 private:
  std::vector<std::string> keys_;
};

// Permuta's pairs moved with the letter keys, the cursor followed from place 2.
class PermutaKeys {
 public:
  explicit PermutaKeys(Keystrokes& keys) : keys_(keys) {}
  void TravelTo(int place) {
    for (; cursor_ < place; ++cursor_) keys_.Type("p");
    for (; cursor_ > place; --cursor_) keys_.Type("o");
  }
  void Play(PairMove move) {
    TravelTo(move.grab_place);
    keys_.Type(" d");
    TravelTo(move.lowered_place);
    keys_.Type("c ");
  }
  void Restart() { cursor_ = 2; }

 private:
  Keystrokes& keys_;
  int cursor_ = 2;
};

struct ProblemPath {
  const char* name;
  std::function<ProblemEnd(Pc&)> run;
  std::function<RulesPage(Pc&)> rules;
  Keystrokes keys;  // from the first instruction page's key to the success banner's
};

std::vector<ProblemPath> Paths() {
  std::vector<ProblemPath> paths;
  {
    Keystrokes keys;
    // An arrow at the page (its scan code reaches the first prompt); the father and a son overload the
    // boat; the five crossings, with the unloading prompts on the way.
    keys.Extended(scan::kDown).Type("13 ").Type("x").Type(" ").Type(SolutionKeys("travessia")).Type(" ");
    paths.push_back({"Travessia", RunTravessia, [](Pc& pc) { return TravessiaDriver(pc).Rules(); }, keys});
  }
  {
    Keystrokes keys;
    // ESC at the first prompt; the second prompt's ignored keys; the credit spent; nine pours that move
    // nothing and the sixteen (too many); the sixteen alone.
    keys.Type(" ").Escape().Type(" 1").Escape().Type("01");
    keys.Repeat("12", 40).Type("12").Type(" ");
    keys.Type(" ").Repeat("12", 9).Type(SolutionKeys("divisao")).Type(" ");
    keys.Type(" ").Type(SolutionKeys("divisao")).Type(" ");
    paths.push_back({"Divisao", RunDivisao, [](Pc& pc) { return DivisaoDriver(pc).Rules(); }, keys});
  }
  {
    Keystrokes keys;
    // An arrow at the page; ESC at the second prompt; 21 moves (the limit); 18 moves (too many); 16.
    keys.Extended(scan::kUp).Type("1").Escape().Type(" ").Repeat("1661", 5).Type("16").Type(" ");
    keys.Type(" 1661").Type(SolutionKeys("cavalos")).Type(" ");
    keys.Type(" ").Type(SolutionKeys("cavalos")).Type(" ");
    paths.push_back({"Cavalos", RunCavalos, [](Pc& pc) { return CavalosDriver(pc).Rules(); }, keys});
  }
  {
    Keystrokes keys;
    // ESC at once; six queens down the first column and ESC (too many); the five that dominate.
    keys.Type(" ").Escape().Type(" ");
    for (int row = 1; row <= 6; ++row) keys.Type(row == 1 ? " " : "c ");
    keys.Escape().Type(" ").Type(" ");
    int row = 1, column = 1;
    for (const auto& [r, c] : SolutionPairs("rainhas")) {
      for (; row < r; ++row) keys.Type("c");
      for (; column < c; ++column) keys.Type("p");
      for (; column > c; --column) keys.Type("o");
      keys.Type(" ");
    }
    keys.Type(" ");
    paths.push_back({"Rainhas", RunRainhas, [](Pc& pc) { return RainhasDriver(pc).Rules(); }, keys});
  }
  {
    Keystrokes keys;
    PermutaKeys permuta(keys);
    // A pair down and ESC; a pair lifted and put back, then the nine (ten in all: too many); the nine.
    keys.Type(" ");
    permuta.Play({5, 10});
    keys.Escape().Type(" ");
    permuta.Restart();
    permuta.Play({5, 5});
    for (PairMove move : kNineLoweringSolution) permuta.Play(move);
    keys.Type(" ").Type(" ");
    permuta.Restart();
    for (PairMove move : kNineLoweringSolution) permuta.Play(move);
    keys.Type(" ");
    paths.push_back({"Permuta", RunPermuta, [](Pc& pc) { return PermutaDriver(pc).Rules(); }, keys});
  }
  return paths;
}

// One play of a path: the screens at every key read, the tones, the time, the end.
struct Played {
  std::vector<TextScreen> at_read;
  std::vector<SpeakerEvent> tones;
  std::int64_t end_ms = 0;
  std::uint64_t bytes_read = 0;
  bool returned = false;
  ProblemEnd end = ProblemEnd::kLeft;
  TextScreen last;
};

// The path, `inserted` typed before keystroke k; the screens are kept only at the reads in `keep` (all of
// them when it is empty).
Played Play(const ProblemPath& path, std::size_t k = ~std::size_t{0}, const Keystrokes* inserted = nullptr,
            std::vector<std::size_t> keep = {}) {
  HeadlessPc hw;
  Pc pc{hw.AsDevices()};
  Played played;
  std::size_t read = 0;
  hw.keys.before_read = [&] {
    bool kept = keep.empty();
    for (std::size_t r : keep) kept = kept || r == read;
    played.at_read.push_back(kept ? hw.screen : TextScreen{});
    ++read;
  };
  path.keys.TypeInto(hw.keys, k, inserted);
  try {
    played.end = path.run(pc);
    played.returned = true;
  } catch (const KeysExhausted&) {
  }
  played.tones = hw.speaker.Events();
  played.end_ms = hw.clock.Now();
  played.bytes_read = hw.keys.BytesRead();
  played.last = hw.screen;
  return played;
}

// Where two screens differ, cell for cell, cursor and attribute included; empty when they are the same.
std::string Difference(const TextScreen& got, const TextScreen& wanted) {
  for (int row = 0; row < TextScreen::kRows; ++row) {
    for (int column = 0; column < TextScreen::kColumns; ++column) {
      if (!(got.At(row, column) == wanted.At(row, column))) {
        return "cell " + std::to_string(row) + "," + std::to_string(column) + ": " + got.RowText(row) + " | " +
               wanted.RowText(row);
      }
    }
  }
  if (got.CursorRow() != wanted.CursorRow() || got.CursorColumn() != wanted.CursorColumn()) return "the cursor";
  if (got.CurrentAttribute() != wanted.CurrentAttribute()) return "the attribute";
  return "";
}

// The read at which keystroke k of the plain play was taken: the read that found that many bytes read.
std::vector<std::size_t> ReadOfKeystroke(const ProblemPath& path) {
  HeadlessPc hw;
  Pc pc{hw.AsDevices()};
  std::vector<std::size_t> first_read_at_byte;
  std::size_t read = 0;
  hw.keys.before_read = [&] {
    if (first_read_at_byte.size() == hw.keys.BytesRead()) first_read_at_byte.push_back(read);
    ++read;
  };
  path.keys.TypeInto(hw.keys);
  path.run(pc);
  std::vector<std::size_t> reads;
  for (std::size_t k = 0; k < path.keys.size(); ++k) reads.push_back(first_read_at_byte.at(path.keys.BytesBefore(k)));
  return reads;
}

class ProblemKeysTest : public ::testing::TestWithParam<std::size_t> {
 protected:
  ProblemKeysTest() : path_(Paths()[GetParam()]), plain_(Play(path_)), reads_(ReadOfKeystroke(path_)) {}

  ProblemPath path_;
  Played plain_;
  std::vector<std::size_t> reads_;
};

// F1 at every read: the rules page over the screen, then any key gives back the screen cell for cell, and
// the play goes on as if nothing had been pressed: the same tones at the same times, the same end.
TEST_P(ProblemKeysTest, RulesKeyShowsTheRulesAndGivesBackExactlyTheScreenItCovered) {
  ASSERT_TRUE(plain_.returned);
  ASSERT_EQ(plain_.end, ProblemEnd::kSolved);
  HeadlessPc scratch;
  Pc scratch_pc{scratch.AsDevices()};
  const std::vector<std::string> rules = RulesPageRows(path_.rules(scratch_pc));
  Keystrokes f1_then_key;
  f1_then_key.Extended(kRulesKeyScanCode).Type("x");
  for (std::size_t k = 0; k < path_.keys.size(); ++k) {
    SCOPED_TRACE(std::string(path_.name) + ", F1 before keystroke " + std::to_string(k));
    const std::size_t i = reads_[k];
    // The reads: F1's 0 and its scan code, the rules page's key, then keystroke k's own.
    const Played probed = Play(path_, k, &f1_then_key, {i + 2, i + 3});
    ASSERT_GT(probed.at_read.size(), i + 3);
    const TextScreen& page = probed.at_read[i + 2];
    const int first = TextScreen::kRows - static_cast<int>(rules.size());
    for (std::size_t r = 0; r < rules.size(); ++r) {
      EXPECT_EQ(TrimmedRow(page, first + static_cast<int>(r)),
                std::string(rules[r]).erase(rules[r].find_last_not_of(' ') + 1));
    }
    EXPECT_EQ(Difference(probed.at_read[i + 3], plain_.at_read[i]), "");
    EXPECT_TRUE(probed.returned);
    EXPECT_EQ(probed.end, ProblemEnd::kSolved);
    EXPECT_EQ(probed.bytes_read, plain_.bytes_read + 3);
    EXPECT_EQ(probed.at_read.size(), plain_.at_read.size() + 3);
    EXPECT_EQ(probed.tones, plain_.tones);
    EXPECT_EQ(probed.end_ms, plain_.end_ms);
    EXPECT_EQ(Difference(probed.last, plain_.last), "");
    if (HasFailure()) return;
  }
}

// F2 and any key but "S" at every read: the question on one row, then the screen exactly as it was.
TEST_P(ProblemKeysTest, MenuKeyAnsweredNoGivesBackTheScreenAndThePlayGoesOn) {
  Keystrokes f2_then_no;
  f2_then_no.Extended(kMenuKeyScanCode).Type("N");
  for (std::size_t k = 0; k < path_.keys.size(); ++k) {
    SCOPED_TRACE(std::string(path_.name) + ", F2 before keystroke " + std::to_string(k));
    const std::size_t i = reads_[k];
    const Played probed = Play(path_, k, &f2_then_no, {i + 2, i + 3});
    ASSERT_GT(probed.at_read.size(), i + 3);
    // The question stands on one row, the rest of the screen untouched.
    const TextScreen& asked = probed.at_read[i + 2];
    const TextScreen& before = plain_.at_read[i];
    std::vector<int> changed;
    for (int row = 0; row < TextScreen::kRows; ++row) {
      for (int column = 0; column < TextScreen::kColumns; ++column) {
        if (!(asked.At(row, column) == before.At(row, column))) {
          changed.push_back(row);
          break;
        }
      }
    }
    ASSERT_EQ(changed.size(), 1u);
    const std::string row_text = asked.RowText(changed[0]);
    const std::size_t at = row_text.find(kBackToMenuQuestion);
    ASSERT_NE(at, std::string::npos) << row_text;
    EXPECT_EQ(asked.CursorRow(), changed[0]);
    EXPECT_EQ(asked.CursorColumn(), static_cast<int>(at + kBackToMenuQuestion.size()));
    EXPECT_EQ(Difference(probed.at_read[i + 3], before), "");
    EXPECT_TRUE(probed.returned);
    EXPECT_EQ(probed.end, ProblemEnd::kSolved);
    EXPECT_EQ(probed.tones, plain_.tones);
    EXPECT_EQ(probed.end_ms, plain_.end_ms);
    EXPECT_EQ(Difference(probed.last, plain_.last), "");
    if (HasFailure()) return;
  }
}

// F2 and "S" (or "s") at every read: the driver returns there and then, left unsolved, and reads no
// further; at the success banner the problem is solved all the same.
TEST_P(ProblemKeysTest, MenuKeyAnsweredYesLeavesFromEveryScreen) {
  for (std::size_t k = 0; k < path_.keys.size(); ++k) {
    SCOPED_TRACE(std::string(path_.name) + ", F2 S before keystroke " + std::to_string(k));
    Keystrokes f2_then_yes;
    f2_then_yes.Extended(kMenuKeyScanCode).Type(k % 2 == 0 ? "S" : "s");
    const Played probed = Play(path_, k, &f2_then_yes, {0});
    EXPECT_TRUE(probed.returned);
    EXPECT_EQ(probed.end, k + 1 == path_.keys.size() ? ProblemEnd::kSolved : ProblemEnd::kLeft);
    EXPECT_EQ(probed.bytes_read, path_.keys.BytesBefore(k) + 3);
    if (HasFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryProblem, ProblemKeysTest, ::testing::Range<std::size_t>(0, 5),
                         [](const ::testing::TestParamInfo<std::size_t>& param_info) {
                           return Paths()[param_info.param].name;
                         });

// The rules page says each limit as the rules hold it, and fits the screen.
TEST(RulesPageTest, EveryPageStatesTheLimitsTheRulesEnforce) {
  HeadlessPc hw;
  Pc pc{hw.AsDevices()};
  using std::to_string;
  const auto n = [](int value) { return to_string(value); };
  // What each page must say, from the rules' own figures, in both languages.
  const std::vector<std::pair<std::size_t, std::vector<std::string>>> said = {
      {0,
       {"Um pai (" + n(kFatherWeightKg) + " Kg)", "(" + n(kSonWeightKg) + " Kg cada um)",
        "no m\xa0ximo " + n(kBoatCapacityKg) + " Kg", "filhos juntos pesam " + n(2 * kSonWeightKg) + " Kg",
        "pai com um filho " + n(kFatherWeightKg + kSonWeightKg) + " Kg",
        "mais de " + n(kBoatCapacityKg) +
            " Kg no barco, tudo recome\x87"
            "a",
        "QUE TIRO DO BARCO ?", "QUE PONHO NO BARCO ?", "A father (" + n(kFatherWeightKg) + " kg)",
        "carries " + n(kBoatCapacityKg) + " kg at most",
        "more than " + n(kBoatCapacityKg) + " kg in the boat, it all starts again", "first take out",
        "then put people in"}},
      {1,
       {n(Containers::kMilkUnits) + " unidades de leite", "de 7, 13 e 19 unidades", "t\x88m 7, 13 e 0 unidades",
        n(Containers::kHalfUnits) + " no recipiente 2", "precisos " + n(Containers::kLeastPours) + " movimentos",
        "com " + n(Containers::kMostAccepted) + " movimentos no m\xa0ximo",
        "mais de " + n(Containers::kCredit) + " a tentativa acaba",
        "only with " + n(Containers::kMostAccepted) + " pours at most",
        "more than " + n(Containers::kCredit) + " the attempt ends"}},
      {2,
       {"salto do cavalo", "1>6,8 2>7,9 3>4,8 4>3,9 6>1,7 7>2,6 8>1,3 9>2,4", "o 5 n",
        "conta com " + n(kKnightFewestMoves) + " no m\xa0ximo", "mais de " + n(kKnightMoveLimit) + " a tentativa",
        "only with " + n(kKnightFewestMoves) + " at most", "more than " + n(kKnightMoveLimit) + " the attempt"}},
      {3,
       {n(QueenBoard::kSize) + " x " + n(QueenBoard::kSize) + " com exactamente " + n(RainhasDriver::kQueensNeeded) +
            " rainhas",
        "exactly " + n(RainhasDriver::kQueensNeeded) + " queens", "SPACE - p\x93r/tirar rainha"}},
      {4,
       {std::string("as 3 pe\x87") + "as pequenas", "das 2 grandes",
        "conta com " + n(kMostLoweringsForSolution) + " no m\xa0ximo", "mais de " + n(kLoweringLimit) + " a tentativa",
        "only with " + n(kMostLoweringsForSolution) + " at most", "more than " + n(kLoweringLimit) + " the attempt",
        std::string("junto de outra pe\x87") + "a", "SPACE - agarrar/largar"}},
  };
  const std::vector<ProblemPath> paths = Paths();
  for (const auto& [problem, phrases] : said) {
    SCOPED_TRACE(paths[problem].name);
    const RulesPage page = paths[problem].rules(pc);
    const std::vector<std::string> rows = RulesPageRows(page);
    ASSERT_LE(rows.size(), static_cast<std::size_t>(TextScreen::kRows));
    // The page's words as one text, each run of blanks (a line's end included) one blank.
    std::string text;
    for (const std::string& row : rows) {
      EXPECT_LE(row.size(), static_cast<std::size_t>(kRulesPageWidth)) << row;
      for (char c : row + " ") {
        if (c != ' ' || (!text.empty() && text.back() != ' ')) text += c;
      }
    }
    for (const std::string& phrase : phrases) EXPECT_NE(text.find(phrase), std::string::npos) << phrase << "\n" << text;
    EXPECT_NE(text.find("F1 - estas regras F2 - voltar ao menu"), std::string::npos);
    EXPECT_NE(text.find("F1 - these rules F2 - back to the menu"), std::string::npos);
    // Travessia has no key that abandons; the others name theirs.
    EXPECT_EQ(text.find("ESC ou 0 - abortar") != std::string::npos, problem != 0);
  }
}

// Out of a problem F1 and F2 keep the original's reading: at the menu they are keys it ignores.
TEST(ProblemKeysInTheMenuTest, TheMenuReadsThemAsTheOriginalDid) {
  HeadlessPc hw;
  Pc pc{hw.AsDevices()};
  MainProgram program(pc, StandardProblems(), [](Pc&) {});
  hw.keys.Type("SS").F(1).F(2);
  EXPECT_THROW(program.Run(), KeysExhausted);
  EXPECT_EQ(TrimmedRow(hw.screen, 24), "QUE QUERES?");
  EXPECT_EQ(TrimmedRow(hw.screen, 14), " PROBLEMAS DISPONIVEIS:");
  // Two clicks each, as every ignored key at the menu clicks.
  int clicks = 0;
  for (const SpeakerEvent& event : hw.speaker.Events()) clicks += event.hz == 400;
  EXPECT_EQ(clicks, 4);
}

// F2 and "S" from a problem: the menu, with the marks of the run. A problem left is not marked; a solved
// problem chosen again and left keeps its mark.
TEST(ProblemKeysInTheMenuTest, BackToTheMenuKeepsTheMarksOfTheRun) {
  HeadlessPc hw;
  Pc pc{hw.AsDevices()};
  MainProgram program(pc, StandardProblems(), [](Pc&) {});
  hw.keys.Type("SS");
  hw.keys.Type("2 ").F(2).Type("S");                             // Divisao left at its first prompt
  hw.keys.Type("1 ").Type(SolutionKeys("travessia")).Type(" ");  // Travessia solved
  hw.keys.Type("1").F(2).Type("s");                              // chosen again, left at its page
  hw.keys.Type("3 1").F(2).Type("S");                            // Cavalos left at its second prompt
  EXPECT_THROW(program.Run(), KeysExhausted);
  EXPECT_EQ(program.SolvedMarks(), "x2345");
  EXPECT_EQ(TrimmedRow(hw.screen, 24), "QUE QUERES?");
  EXPECT_EQ(TrimmedRow(hw.screen, 15), " PROBLEMAS DISPONIVEIS:");
  EXPECT_EQ(TrimmedRow(hw.screen, 17), "  2 - Divisao2");
  EXPECT_EQ(TrimmedRow(hw.screen, 18), "  3 - Cavalos");
  EXPECT_EQ(TrimmedRow(hw.screen, 19), "  4 - Rainhas");
  EXPECT_EQ(TrimmedRow(hw.screen, 20), "  5 - Permuta");
  EXPECT_EQ(TrimmedRow(hw.screen, 21), "  6 - Ratoeira");
}

}  // namespace
}  // namespace problemas::testing
