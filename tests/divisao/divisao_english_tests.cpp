// Divisao in English: solved through the headless PC, its screens and what its targets say with no
// Portuguese left and every field where the Portuguese one stands; refused pours and the spent credit
// told in English.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "click_identity.hpp"
#include "headless_fixture.hpp"
#include "platform/translation.hpp"
#include "problems/divisao/divisao.hpp"
#include "solutions.hpp"
#include "words_in_text.hpp"

namespace problemas::testing {
namespace {

// The words of Divisao's Portuguese screens and phrases, in lower case; none belongs in English.
constexpr std::string_view kPortugueseWords[] = {
    "mover",    "recipiente",  "numero",     "de",     "para",      "o",          "prime",   "tecla",     "abortar",
    "leite",    "em",          "duas",       "partes", "iguais",    "movimentos", "minimos", "movimento", "actual",
    "parabens", "conseguiste", "demasiados", "tenta",  "novamente", "nao",        "tens",    "mais",      "credito",
    "vazio",    "si",          "mesmo",      "nada",   "despejado", "unidades",   "regras",  "teclas"};

std::vector<std::string> PortugueseWordsIn(std::string_view text) { return WordsAmong(text, kPortugueseWords); }

class DivisaoInEnglishTest : public HeadlessTest {
 protected:
  struct Read {
    TextScreen screen;
    std::vector<PointerTarget> targets;
  };

  void SetUp() override {
    ASSERT_TRUE(SetLanguage("en"));
    hw.keys.before_read = [this] { reads.push_back({hw.screen, hw.keys.OfferedTargets()}); };
  }
  void TearDown() override { SetLanguage(kOriginalLanguage); }

  // Plays Divisao with the keys; true when the driver returned, false when it wanted more keys.
  bool Play(const std::string& keys) {
    reads.clear();
    hw.keys.Type(keys);
    try {
      RunDivisao(pc);
      return true;
    } catch (const KeysExhausted&) {
      return false;
    }
  }

  // Every read so far: no Portuguese word on its screen, none in what its targets say.
  void ExpectNoPortuguese() const {
    for (std::size_t i = 0; i < reads.size(); ++i) {
      for (int row = 0; row < TextScreen::kRows; ++row) {
        const std::string text = TrimmedRow(reads[i].screen, row);
        EXPECT_EQ(PortugueseWordsIn(text), std::vector<std::string>{})
            << "read " << i << ", row " << row << ": " << text;
      }
      for (const PointerTarget& target : reads[i].targets) {
        EXPECT_EQ(PortugueseWordsIn(target.name), std::vector<std::string>{}) << "read " << i << ": " << target.name;
      }
    }
  }

  // What one read's targets say, the scene's parts and the spoken verdicts, in order.
  static std::vector<std::string> Said(const Read& read) {
    std::vector<std::string> said;
    for (const PointerTarget& target : read.targets) {
      if (!target.name.empty()) said.push_back(target.name);
    }
    return said;
  }

  std::vector<Read> reads;
};

// Rows 0 and 1 also carry the top of container 3 from column 53: the counters are what stands left of it.
std::string CounterRow(const TextScreen& screen, int row) { return TrimmedRow(screen, row, 53); }

std::string PourKeys(const std::vector<std::pair<int, int>>& pours) {
  std::string keys;
  for (auto [from, to] : pours) keys += {static_cast<char>('0' + from), static_cast<char>('0' + to)};
  return keys;
}

TEST_F(DivisaoInEnglishTest, SolvedInEnglishWithEveryFieldWhereThePortugueseOneStands) {
  ASSERT_TRUE(Play(" " + PourKeys(SolutionPairs("divisao")) + " "));
  EXPECT_EQ(hw.keys.Pending(), 0u);
  ExpectNoPortuguese();

  // The page, typed from the bottom: its own lines translated, the original's English line kept.
  ASSERT_EQ(reads.size(), 1u + 32u + 1u);
  const TextScreen& page = reads[0].screen;
  EXPECT_EQ(TrimmedRow(page, 15), "     > DIVISAO (SPLITTING)");
  EXPECT_EQ(TrimmedRow(page, 18), "     > Divide the milk into two equal parts.");
  EXPECT_EQ(TrimmedRow(page, 21), "     > Split the milk in two equal parts.");
  EXPECT_EQ(TrimmedRow(page, 24), "PRESS A KEY");

  // The attempt: the counters in line, the two questions of a pour, the second covering the first.
  const TextScreen& first = reads[1].screen;
  EXPECT_EQ(CounterRow(first, 0), "least moves needed: 16");
  EXPECT_EQ(CounterRow(first, 1), "current move count: 0");
  EXPECT_EQ(TrimmedRow(first, 21), " POUR FROM CONTAINER NUMBER...");
  EXPECT_EQ(TrimmedRow(first, 23), "   1,2,3 - POUR    ESC - ABORT");
  EXPECT_EQ(TrimmedRow(reads[2].screen, 21), " FROM 1 INTO CONTAINER NUMBER...");
  // After each pour the first question again, the second one's tail wiped.
  EXPECT_EQ(TrimmedRow(reads[3].screen, 21), " POUR FROM CONTAINER NUMBER...");
  EXPECT_EQ(Said(reads[1]), (std::vector<std::string>{"container 1, 7 of 7 units", "container 2, 13 of 13 units",
                                                      "container 3, 0 of 19 units"}));

  // The success banner on row 21, its words centred in the Portuguese one's frame of signs.
  const TextScreen& solved = reads.back().screen;
  EXPECT_EQ(TrimmedRow(solved, 21), "#######*****===-- WELL DONE! YOU DID IT! --===*****#######");
  EXPECT_EQ(TrimmedRow(solved, 22), "");
  EXPECT_EQ(CounterRow(solved, 1), "current move count: 16");
}

TEST_F(DivisaoInEnglishTest, HelpBarKeysStandOnTheirEnglishNames) {
  EXPECT_FALSE(Play(" "));
  EXPECT_EQ(TargetsOnRow(hw, 23), (std::vector<std::pair<std::string, std::string>>{
                                      {"1", "1"}, {"2", "2"}, {"3", "3"}, {"ESC - ABORT", "\x1b"}}));
}

TEST_F(DivisaoInEnglishTest, RefusedPoursAndTheSpentCreditAreToldInEnglish) {
  // Container 1 into itself, then a pour from the empty container 3: each refusal told at the next
  // question.
  EXPECT_FALSE(Play(" 1131"));
  ASSERT_EQ(reads.size(), 6u);
  const auto spoken_verdicts = [](const Read& read) {
    std::vector<std::string> said;
    for (const PointerTarget& target : read.targets) {
      if (target.role == TargetRole::kVerdict && !target.name.empty()) said.push_back(target.name);
    }
    return said;
  };
  EXPECT_EQ(spoken_verdicts(reads[3]), (std::vector<std::string>{"container 1 into itself, nothing poured"}));
  EXPECT_EQ(spoken_verdicts(reads[5]), (std::vector<std::string>{"container 3 is empty"}));

  // 41 pours that move nothing: the credit is spent, the banner's second line padded as the original.
  EXPECT_FALSE(Play(" " + PourKeys(std::vector<std::pair<int, int>>(41, {1, 2})) + " "));
  ASSERT_GE(reads.size(), 2u);
  const TextScreen& banner = reads[reads.size() - 2].screen;
  EXPECT_EQ(TrimmedRow(banner, 21), "#######*****===--    TOO MANY MOVES    --===*****#######");
  EXPECT_EQ(banner.RowText(22).substr(0, 40), "you have no credit left: try again      ");
  EXPECT_EQ(Translate("nao tens mais credito: tenta novamente  ").size(), 40u);
  ExpectNoPortuguese();
}

}  // namespace
}  // namespace problemas::testing
