// Travessia in English: solved through the headless PC, its screens and what its targets say with no
// Portuguese left and every field where the Portuguese one stands; a refused move and the overload told
// in English; the rules page asking the questions the screen asks.

#include <string>
#include <string_view>
#include <vector>

#include "click_identity.hpp"
#include "headless_fixture.hpp"
#include "pc/pages.hpp"
#include "platform/translation.hpp"
#include "problems/travessia/travessia.hpp"
#include "problems/travessia/travessia_driver.hpp"
#include "solutions.hpp"
#include "words_in_text.hpp"

namespace problemas::testing {
namespace {

// The words of Travessia's Portuguese screens and phrases, in lower case; none belongs in English.
constexpr std::string_view kPortugueseWords[] = {
    "tiro", "ponho",    "barco",   "prime",      "tecla",  "parabens",  "peso",  "mais",    "tenta", "outra",
    "vez",  "colocar",  "retirar", "atravessar", "tens",   "pai",       "dois",  "filhos",  "filho", "transporta",
    "os",   "para",     "margem",  "ninguém",    "rio",    "atravessa", "sai",   "não",     "está",  "nesta",
    "com",  "esquerda", "direita", "que",        "regras", "teclas",    "passo", "seguinte"};

std::vector<std::string> PortugueseWordsIn(std::string_view text) { return WordsAmong(text, kPortugueseWords); }

// The English screens, row by row (trailing blanks trimmed).
constexpr std::string_view kLoadPrompt = "     WHO BOARDS THE BOAT ?";
constexpr std::string_view kUnloadPrompt = "     WHO LEAVES THE BOAT ?";
constexpr std::string_view kHelpBar = "   1,2,3 - PUT IN/TAKE OUT    SPACE - CROSS";

class TravessiaInEnglishTest : public HeadlessTest {
 protected:
  struct Read {
    std::vector<std::string> rows;
    std::vector<PointerTarget> targets;
  };

  void SetUp() override {
    ASSERT_TRUE(SetLanguage("en"));
    pc.SetColour(colour::kLightGrey);
    pc.SetBackground(colour::kBlack);
    hw.keys.before_read = [this] {
      Read read{{}, hw.keys.OfferedTargets()};
      for (int row = 0; row < TextScreen::kRows; ++row) read.rows.push_back(Row(row));
      reads.push_back(std::move(read));
    };
  }
  void TearDown() override { SetLanguage(kOriginalLanguage); }

  bool Play(std::string_view keys) {
    reads.clear();
    hw.keys.Type(keys);
    try {
      RunTravessia(pc);
      return true;
    } catch (const KeysExhausted&) {
      return false;
    }
  }

  // Every read so far: no Portuguese word on its screen, none in what its targets say.
  void ExpectNoPortuguese() const {
    for (std::size_t i = 0; i < reads.size(); ++i) {
      for (std::size_t row = 0; row < reads[i].rows.size(); ++row) {
        EXPECT_EQ(PortugueseWordsIn(reads[i].rows[row]), std::vector<std::string>{})
            << "read " << i << ", row " << row << ": " << reads[i].rows[row];
      }
      for (const PointerTarget& target : reads[i].targets) {
        EXPECT_EQ(PortugueseWordsIn(target.name), std::vector<std::string>{}) << "read " << i << ": " << target.name;
      }
    }
  }

  // The spoken verdicts of one read (a refused move, a banner's words have none).
  static std::vector<std::string> VerdictsSaid(const Read& read) {
    std::vector<std::string> said;
    for (const PointerTarget& target : read.targets) {
      if (target.role == TargetRole::kVerdict && !target.name.empty()) said.push_back(target.name);
    }
    return said;
  }

  // The cells of the verdicts a click declares at one read, each as "row,first..last".
  static std::vector<std::string> VerdictCells(const Read& read) {
    std::vector<std::string> cells;
    for (const PointerTarget& target : read.targets) {
      if (target.role != TargetRole::kVerdict || !target.name.empty()) continue;
      EXPECT_EQ(target.area.top_row, target.area.bottom_row);
      cells.push_back(std::to_string(target.area.top_row) + "," + std::to_string(target.area.left_column) + ".." +
                      std::to_string(target.area.right_column));
    }
    return cells;
  }

  std::vector<Read> reads;
};

TEST_F(TravessiaInEnglishTest, SolvedInEnglishWithEveryFieldWhereThePortugueseOneStands) {
  ASSERT_TRUE(Play(" " + SolutionKeys("travessia") + " "));
  EXPECT_EQ(hw.keys.Pending(), 0u);
  ExpectNoPortuguese();

  // The page, written at once from the bottom: its own lines translated, the original's English lines kept.
  ASSERT_FALSE(reads.empty());
  const std::vector<std::string>& page = reads[0].rows;
  EXPECT_EQ(page[15], ">TRAVESSIA (RIVER CROSSING)");
  EXPECT_EQ(page[18], ">YOU HAVE A FATHER AND HIS TWO SONS.");
  EXPECT_EQ(page[19], " TAKE THEM OVER TO THE OTHER BANK...");
  EXPECT_EQ(page[21], ">YOU HAVE A FATHER AND TWO SONS.");
  EXPECT_EQ(page[22], " CROSS THE RIVER...");
  EXPECT_EQ(page[24], "PRESS A KEY");

  // The turn's prompts in the order the Portuguese ones come, each covering the other entirely, and the
  // success message over them.
  std::vector<std::string> prompts;
  for (const Read& read : reads) prompts.push_back(read.rows[9]);
  const std::string L(kLoadPrompt), U(kUnloadPrompt);
  EXPECT_EQ(prompts, (std::vector<std::string>{"", L, L, L, U, U, L, U, L, L, U, L, L, U, L, U, U, L,
                                               "WELL DONE!!       PRESS A KEY"}));
  for (std::size_t i = 1; i < reads.size(); ++i) EXPECT_EQ(reads[i].rows[23], kHelpBar) << i;
  // The cursor behind the success message's blanks, where the Portuguese one leaves it.
  EXPECT_EQ(Translate("PARABENS!!        PRIME UMA TECLA ").size(), 34u);
  // The message's words are the verdict: the key prompt after them is not.
  EXPECT_EQ(VerdictCells(reads.back()), (std::vector<std::string>{"9,0..10"}));
  EXPECT_EQ(Row(9), "");
}

TEST_F(TravessiaInEnglishTest, HelpBarKeysAndTheSceneAreNamedInEnglish) {
  // Son 1 boards at the left bank: the bar offers the others' digits and "SPACE - CROSS" on their English
  // names, and the scene is told in English.
  EXPECT_FALSE(Play(" 1"));
  EXPECT_EQ(TargetsOnRow(hw, 23),
            (std::vector<std::pair<std::string, std::string>>{{"2", "2"}, {"3", "3"}, {"SPACE - CROSS", " "}}));
  std::vector<std::string> said;
  for (const PointerTarget& target : hw.keys.OfferedTargets()) {
    if (target.role != TargetRole::kControl) said.push_back(target.name);
  }
  EXPECT_EQ(said, (std::vector<std::string>{"left bank, son 2 and father", "boat, at the left bank, with son 1",
                                            "river", "right bank, nobody", "boat at the left bank, with son 1"}));
  ExpectNoPortuguese();
}

TEST_F(TravessiaInEnglishTest, ARefusedMoveAndTheOverloadAreToldInEnglish) {
  // Son 1 boards, then his key again: he is no longer on this bank.
  EXPECT_FALSE(Play(" 11"));
  ASSERT_EQ(reads.size(), 4u);
  EXPECT_EQ(VerdictsSaid(reads[3]), (std::vector<std::string>{"son 1 is not on this bank"}));
  EXPECT_EQ(reads[3].rows[9], kLoadPrompt);

  // Son 1 and the father board and set off: the verdict, its words the part a click declares.
  EXPECT_FALSE(Play(" 13 "));
  ASSERT_EQ(reads.size(), 5u);
  EXPECT_EQ(reads[4].rows[9], "TOO MUCH WEIGHT! TRY AGAIN.           PRESS A KEY");
  EXPECT_EQ(Translate("PESO A MAIS! TENTA OUTRA VEZ.         PRIME UMA TECLA ").size(), 54u);
  EXPECT_EQ(VerdictCells(reads[4]), (std::vector<std::string>{"9,0..26"}));
  ExpectNoPortuguese();
}

TEST_F(TravessiaInEnglishTest, RulesPageAsksTheQuestionsTheScreenAsks) {
  const TravessiaDriver driver(pc);
  const std::vector<std::string> rows = RulesPageRows(driver.Rules());
  std::string page;
  for (const std::string& row : rows) {
    EXPECT_EQ(PortugueseWordsIn(row), std::vector<std::string>{}) << row;
    page += row + "\n";
  }
  EXPECT_NE(page.find("(WHO LEAVES THE BOAT ?), then"), std::string::npos) << page;
  EXPECT_NE(page.find("(WHO BOARDS THE BOAT ?); then"), std::string::npos) << page;
}

}  // namespace
}  // namespace problemas::testing
