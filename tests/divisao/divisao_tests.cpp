// Divisao played the way a player plays it: keys in, screens and sound out, in Portuguese and in English.

#include <algorithm>
#include <array>
#include <cstdint>
#include <regex>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "click_identity.hpp"
#include "headless_fixture.hpp"
#include "platform/translation.hpp"
#include "problems/divisao/containers.hpp"
#include "problems/divisao/divisao.hpp"
#include "solutions.hpp"

namespace problemas::testing {
namespace {

using Pour = std::pair<int, int>;
using Levels = std::vector<int>;

// Screen columns of the containers' left walls.
constexpr std::array<int, 3> kLeftWallColumns = {1, 27, 53};

// The shortest solution: ends at (0, 10, 10).
const std::vector<Pour> kSolution = SolutionPairs("divisao");

const std::string kTooMany = "#######*****===-- DEMASIADOS MOVIMENTOS --===*****#######";
const std::string kSolved = "#######*****===-- PARABENS! CONSEGUISTE! --===*****#######";
const std::string kTooManyInEnglish = "#######*****===--    TOO MANY MOVES    --===*****#######";

std::string PourKeys(const std::vector<Pour>& pours) {
  std::string keys;
  for (auto [from, to] : pours) {
    keys += static_cast<char>('0' + from);
    keys += static_cast<char>('0' + to);
  }
  return keys;
}

// `count` pours 1 -> 2 from the start: container 2 is full, so each counts and moves nothing.
std::vector<Pour> IdlePours(int count) { return std::vector<Pour>(static_cast<std::size_t>(count), {1, 2}); }

std::vector<Pour> Then(std::vector<Pour> first, const std::vector<Pour>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// Only the fanfare's sweeps reach 5000 Hz; the cues stay at 100 and 400.
bool PlayedFanfare(const RecordingSpeaker& speaker) {
  const auto& events = speaker.Events();
  return std::any_of(events.begin(), events.end(), [](const SpeakerEvent& e) { return e.hz == 5000; });
}

// One run of the driver on a PC of its own, for tables whose cases each need a fresh machine.
struct Session {
  HeadlessPc machine;
  Pc pc{machine.AsDevices()};
  std::vector<TextScreen> screens;  // the screen at every key read
  bool returned = false;

  template <typename Script>
  explicit Session(Script&& script) {  // NOLINT(bugprone-forwarding-reference-overload): never copied
    if constexpr (std::is_convertible_v<Script, std::string>) {
      machine.keys.Type(std::string(script));
    } else {
      script(machine.keys);
    }
    machine.keys.before_read = [this] { screens.push_back(machine.screen); };
    try {
      RunDivisao(pc);
      returned = true;
    } catch (const KeysExhausted&) {
    }
  }
  bool FanfarePlayed() const { return PlayedFanfare(machine.speaker); }
};

// Rows 0 and 1 also carry the top of container 3 from column 53: the counters are what stands left of it.
std::string CounterRow(const TextScreen& screen, int row) { return TrimmedRow(screen, row, 53); }

class DivisaoTest : public HeadlessTest {
 protected:
  // The screen as it stood at every key read, in order: a test can look back at a banner that a later key
  // took away.
  std::vector<TextScreen> at_read;
  std::vector<std::int64_t> read_times;

  void SetUp() override {
    hw.keys.before_read = [this] {
      at_read.push_back(hw.screen);
      read_times.push_back(hw.clock.Now());
    };
  }

  // Units of milk shown in a container: full unit rows counted up from screen row 18, the lowest unit.
  int ShownLevel(int k) const {
    const int column = kLeftWallColumns[static_cast<std::size_t>(k - 1)] + 1;
    int level = 0;
    while (level < 19 && hw.CellAt(18 - level, column).glyph == '#') ++level;
    return level;
  }
  Levels ShownLevels() const { return {ShownLevel(1), ShownLevel(2), ShownLevel(3)}; }

  bool FanfarePlayed() const { return PlayedFanfare(hw.speaker); }

  bool ShowsInstructionPage() const {
    return Row(15) == "     > DIVISAO" && Row(18) == "     > Divide o leite em duas partes iguais." &&
           Row(21) == "     > Split the milk in two equal parts." && Row(24) == "PRIME UMA TECLA";
  }
};

// ---- The pour rule, on the containers alone --------------------------------------------------------

struct PourCase {
  const char* name;
  std::vector<Pour> pours;
  Levels levels;
  int counted;
};

TEST_F(DivisaoTest, PourRuleTable) {
  const std::vector<PourCase> cases = {
      {"into a full container moves nothing but counts", {{1, 2}}, {7, 13, 0}, 1},
      {"1 -> 3 fills 7 of 19", {{1, 3}}, {0, 13, 7}, 1},
      {"then 2 -> 3 stops when 3 is full", {{1, 3}, {2, 3}}, {0, 1, 19}, 2},
      {"from the empty container refused", {{3, 1}, {3, 2}}, {7, 13, 0}, 0},
      {"into itself refused", {{1, 1}, {2, 2}, {3, 3}}, {7, 13, 0}, 0},
      {"from a container just emptied refused", {{1, 3}, {1, 2}}, {0, 13, 7}, 1},
      {"into a container just filled counts", {{1, 3}, {2, 3}, {2, 3}}, {0, 1, 19}, 3},
      {"the 16-pour solution splits the milk", kSolution, {0, 10, 10}, 16},
  };
  for (const PourCase& c : cases) {
    SCOPED_TRACE(c.name);
    pc.ClearScreen();
    Containers containers(pc);
    containers.FillContainers();
    for (int k = 1; k <= 3; ++k) containers.DrawContainer(k);
    for (auto [from, to] : c.pours) {
      // Well within the credit: no pour ends the attempt.
      if (containers.CheckPour(from, to)) {
        EXPECT_NE(containers.DoPour(from, to), MoveResult::kRetry);
      }
      EXPECT_EQ(containers.ContainerLevel(1) + containers.ContainerLevel(2) + containers.ContainerLevel(3), 20);
    }
    EXPECT_EQ((Levels{containers.ContainerLevel(1), containers.ContainerLevel(2), containers.ContainerLevel(3)}),
              c.levels);
    EXPECT_EQ(containers.PourCount(), c.counted);
    EXPECT_EQ(containers.MilkSplit(), c.levels == (Levels{0, 10, 10}));
    EXPECT_EQ(ShownLevels(), c.levels);  // both containers of every counted pour were redrawn
    EXPECT_EQ(CounterRow(hw.screen, 1), c.counted > 0 ? "movimento  actual : " + std::to_string(c.counted) : "");
  }
}

#ifndef NDEBUG
TEST(DivisaoContainerIndexDeathTest, ContainerNumberOutsideOneToThreeIsCaught) {
  RangeArray<int, 1, 3> levels;
  EXPECT_DEATH(levels[0] = 1, "");
  EXPECT_DEATH(levels[4] = 1, "");
}
#endif

// ---- Screens ---------------------------------------------------------------------------------------

TEST_F(DivisaoTest, InstructionPageIsTypedFromTheBottomAndWaits) {
  PlayUntilKeysRunOut([&] { RunDivisao(pc); });
  EXPECT_TRUE(ShowsInstructionPage());
  EXPECT_EQ(Foreground(15, 5), colour::kGreen);
  EXPECT_EQ(Foreground(18, 5), colour::kLightGrey);
  EXPECT_EQ(Foreground(21, 5), colour::kLightGrey);
  EXPECT_EQ(Foreground(24, 0), colour::kGreen);
  EXPECT_EQ(hw.screen.CursorRow(), 24);
  EXPECT_EQ(hw.screen.CursorColumn(), 16);  // after "PRIME UMA TECLA "
  // The key is waited for with the prompt beep: the last sound is 400 Hz, then silence.
  const auto& events = hw.speaker.Events();
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events[events.size() - 2].hz, 400);
  EXPECT_EQ(events.back().hz, 0);
}

TEST_F(DivisaoTest, AttemptScreenCountersContainersAndHelpBar) {
  hw.keys.Type(" ");
  PlayUntilKeysRunOut([&] { RunDivisao(pc); });

  EXPECT_EQ(CounterRow(hw.screen, 0), "movimentos minimos: 16");
  EXPECT_EQ(CounterRow(hw.screen, 1), "movimento  actual : 0");
  EXPECT_EQ(Row(21), " MOVER DO RECIPIENTE NUMERO...");
  EXPECT_EQ(Foreground(21, 1), colour::kLightGrey);
  EXPECT_EQ(Background(21, 1), colour::kBlack);

  // Bottom lines in blue under each container; walls rise to each container's own height, no top line.
  const std::string bottom = "\xC0" + std::string(17, '\xC4') + "\xD9";
  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE(k);
    const int left = kLeftWallColumns[static_cast<std::size_t>(k - 1)];
    EXPECT_EQ(Text(19, left, 19), bottom);
    EXPECT_EQ(Foreground(19, left), colour::kBlue);
    EXPECT_EQ(Foreground(19, left + 18), colour::kBlue);
    const int capacity = std::vector<int>{7, 13, 19}[k - 1];
    EXPECT_EQ(hw.CellAt(19 - capacity, left).glyph, 179);
    EXPECT_EQ(hw.CellAt(19 - capacity, left + 18).glyph, 179);
    if (capacity < 19) {
      EXPECT_EQ(Text(18 - capacity, left, 19), std::string(19, ' '));
    }
  }
  EXPECT_EQ(ShownLevels(), (Levels{7, 13, 0}));

  EXPECT_EQ(Row(23), "   1,2,3 - MOVER    ESC - ABORTAR");
  for (int column = 0; column < TextScreen::kColumns; ++column) {
    ASSERT_EQ(Foreground(23, column), colour::kGreen) << column;
    ASSERT_EQ(Background(23, column), colour::kBlue) << column;
  }
}

TEST_F(DivisaoTest, FullAndEmptyUnitRowsGlyphsAndColours) {
  hw.keys.Type(" ");
  PlayUntilKeysRunOut([&] { RunDivisao(pc); });
  // Container 1's bottom unit is milk: blue wall, 17 dark grey "#" on light grey, blue wall, on black.
  EXPECT_EQ(Text(18, 1, 19), "\xB3" + std::string(17, '#') + "\xB3");
  EXPECT_EQ(Foreground(18, 1), colour::kBlue);
  EXPECT_EQ(Background(18, 1), colour::kBlack);
  for (int column = 2; column <= 18; ++column) {
    ASSERT_EQ(Foreground(18, column), colour::kDarkGrey) << column;
    ASSERT_EQ(Background(18, column), colour::kLightGrey) << column;
  }
  EXPECT_EQ(Foreground(18, 19), colour::kBlue);
  EXPECT_EQ(Background(18, 19), colour::kBlack);
  // Container 3's bottom unit is empty: blue walls around black.
  EXPECT_EQ(Text(18, 53, 19), "\xB3" + std::string(17, ' ') + "\xB3");
  for (int column = 53; column <= 71; ++column) {
    ASSERT_EQ(Foreground(18, column), colour::kBlue) << column;
    ASSERT_EQ(Background(18, column), colour::kBlack) << column;
  }
}

TEST_F(DivisaoTest, WithoutColourTheMilkShowsByItsHashesAlone) {
  pc.SetColour(colour::kLightGrey);
  pc.SetBackground(colour::kBlack);
  pc.SetColourOn(false);
  hw.keys.Type(" 13");
  PlayUntilKeysRunOut([&] { RunDivisao(pc); });
  EXPECT_EQ(ShownLevels(), (Levels{0, 13, 7}));
  for (int row = 0; row < TextScreen::kRows; ++row) {
    for (int column = 0; column < TextScreen::kColumns; ++column) {
      ASSERT_EQ(hw.CellAt(row, column).attribute, Attribute::Make(colour::kLightGrey, colour::kBlack))
          << column << "," << row;
    }
  }
}

// ---- Pours through the prompts ---------------------------------------------------------------------

TEST_F(DivisaoTest, EveryCountedPourAdvancesTheCounterRefusedOnesDoNot) {
  // 1->2 moves nothing, 3->1 is refused (empty), 2->2 refused, 1->3 moves 7.
  hw.keys.Type(
      " 12"
      "31"
      "22"
      "13");
  PlayUntilKeysRunOut([&] { RunDivisao(pc); });
  std::vector<std::string> counters;
  for (const TextScreen& screen : at_read) {
    const std::string row = CounterRow(screen, 1);
    if (counters.empty() || counters.back() != row) counters.push_back(row);
  }
  EXPECT_EQ(counters,
            (std::vector<std::string>{"", "movimento  actual : 0", "movimento  actual : 1", "movimento  actual : 2"}));
  EXPECT_EQ(ShownLevels(), (Levels{0, 13, 7}));
  EXPECT_EQ(Row(21), " MOVER DO RECIPIENTE NUMERO...");
}

TEST_F(DivisaoTest, SixteenPourSolutionEndsInSuccessAndReturns) {
  hw.keys.Type(" " + PourKeys(kSolution) + " ");
  RunDivisao(pc);
  EXPECT_EQ(hw.keys.Pending(), 0u);
  EXPECT_EQ(Row(21), kSolved);
  EXPECT_EQ(Row(22), "");
  EXPECT_EQ(CounterRow(hw.screen, 1), "movimento  actual : 16");
  EXPECT_EQ(ShownLevels(), (Levels{0, 10, 10}));
  EXPECT_TRUE(FanfarePlayed());
  // Between the last pour's key and the final key: its click (10 ms), the fanfare (4346 ms) and the
  // prompt beep (100 ms), in silence at the end.
  ASSERT_GE(read_times.size(), 2u);
  EXPECT_EQ(read_times.back() - read_times[read_times.size() - 2], 10 + 4346 + 100);
  EXPECT_EQ(hw.speaker.Events().back().hz, 0);
}

struct PourLimitCase {
  const char* name;
  int idle_pours;       // 1 -> 2 at the start, before the solution
  bool returns;         // solved within the limits
  std::string verdict;  // row 21
  std::string below;    // row 22
  int counter;
};

TEST_F(DivisaoTest, SolutionsAtAndPastThePourLimits) {
  const std::vector<PourLimitCase> cases = {
      {"24 pours accepted", 8, true, kSolved, "", 24},
      {"25 pours too many", 9, false, kTooMany, "                  tenta novamente", 25},
      {"40 pours too many", 24, false, kTooMany, "                  tenta novamente", 40},
      {"41st pour splits the milk but the credit is spent", 25, false, kTooMany,
       "nao tens mais credito: tenta novamente", 41},
  };
  for (const PourLimitCase& c : cases) {
    SCOPED_TRACE(c.name);
    Session play(" " + PourKeys(Then(IdlePours(c.idle_pours), kSolution)) + " ");
    ASSERT_EQ(play.returned, c.returns);
    EXPECT_EQ(play.machine.keys.Pending(), 0u);
    if (!c.returns) {
      // After the banner's key the problem starts again from its instruction page.
      EXPECT_EQ(TrimmedRow(play.machine.screen, 15), "     > DIVISAO");
      EXPECT_EQ(TrimmedRow(play.machine.screen, 24), "PRIME UMA TECLA");
    }
    // The screen at the banner's key wait: the last read, or the one before the page's when it came back.
    ASSERT_GE(play.screens.size(), 2u);
    const TextScreen& banner = c.returns ? play.screens.back() : play.screens[play.screens.size() - 2];
    EXPECT_EQ(TrimmedRow(banner, 21), c.verdict);
    EXPECT_EQ(TrimmedRow(banner, 22), c.below);
    EXPECT_EQ(CounterRow(banner, 1), "movimento  actual : " + std::to_string(c.counter));
    EXPECT_EQ(banner.RowText(9).substr(53, 19), "\xB3" + std::string(17, '#') + "\xB3");  // unit 10 of 3
    EXPECT_EQ(banner.RowText(8).substr(53, 19), "\xB3" + std::string(17, ' ') + "\xB3");
    EXPECT_EQ(play.FanfarePlayed(), c.returns);
  }
}

TEST_F(DivisaoTest, CreditRunsOutOnTheFortyFirstPourWhateverItDoes) {
  {
    SCOPED_TRACE("40 pours: still playing");
    Session play(" " + PourKeys(IdlePours(40)));
    EXPECT_FALSE(play.returned);
    EXPECT_EQ(CounterRow(play.machine.screen, 1), "movimento  actual : 40");
    EXPECT_EQ(TrimmedRow(play.machine.screen, 21), " MOVER DO RECIPIENTE NUMERO...");
  }
  {
    SCOPED_TRACE("41 pours that move nothing");
    Session play(" " + PourKeys(IdlePours(41)) + " ");
    EXPECT_FALSE(play.returned);
    const TextScreen& message = play.screens[play.screens.size() - 2];
    EXPECT_EQ(CounterRow(message, 1), "movimento  actual : 41");
    EXPECT_EQ(TrimmedRow(message, 21), kTooMany);
    EXPECT_EQ(TrimmedRow(message, 22), "nao tens mais credito: tenta novamente");
    EXPECT_EQ(message.RowText(22).substr(0, 40), "nao tens mais credito: tenta novamente  ");
    EXPECT_EQ(TrimmedRow(play.machine.screen, 15), "     > DIVISAO");
  }
}

// ---- The prompts -----------------------------------------------------------------------------------

TEST_F(DivisaoTest, EscOrZeroAtTheFirstPromptBringsThePageBackAndAFreshAttempt) {
  for (const std::uint8_t abandon : {kEscape, std::uint8_t{'0'}}) {
    SCOPED_TRACE(static_cast<int>(abandon));
    // One pour, abandon, then the page's key: the new attempt waits at its first prompt.
    Session play([&](ScriptedKeyboard& keys) { keys.Type(" 13").Key(abandon).Type(" "); });
    EXPECT_FALSE(play.returned);
    // The read after the abandoning key is the page's: the page came at once, with nothing else on screen.
    const TextScreen& page = play.screens[play.screens.size() - 2];
    EXPECT_EQ(TrimmedRow(page, 15), "     > DIVISAO");
    EXPECT_EQ(TrimmedRow(page, 24), "PRIME UMA TECLA");
    for (int row : {0, 1, 19, 22, 23}) EXPECT_EQ(TrimmedRow(page, row), "") << row;
    // Nothing carried over: full containers again and the counter at 0.
    const TextScreen& fresh = play.machine.screen;
    EXPECT_EQ(CounterRow(fresh, 1), "movimento  actual : 0");
    EXPECT_EQ(fresh.RowText(18).substr(1, 19), "\xB3" + std::string(17, '#') + "\xB3");   // container 1
    EXPECT_EQ(fresh.RowText(18).substr(53, 19), "\xB3" + std::string(17, ' ') + "\xB3");  // container 3
    EXPECT_EQ(TrimmedRow(fresh, 21), " MOVER DO RECIPIENTE NUMERO...");
  }
}

TEST_F(DivisaoTest, OtherKeysAreIgnoredAtTheFirstPrompt) {
  hw.keys.Type(" ").Type("a").Up().Down().Left().Right().Type("49").F(3).Enter().Key(' ');
  PlayUntilKeysRunOut([&] { RunDivisao(pc); });
  EXPECT_EQ(Row(21), " MOVER DO RECIPIENTE NUMERO...");
  EXPECT_EQ(CounterRow(hw.screen, 1), "movimento  actual : 0");
  EXPECT_EQ(ShownLevels(), (Levels{7, 13, 0}));
  EXPECT_EQ(Row(23), "   1,2,3 - MOVER    ESC - ABORTAR");
  // Every key after the page's was read at the first prompt: nothing else came between them.
  for (std::size_t i = 1; i < at_read.size(); ++i) {
    EXPECT_EQ(TrimmedRow(at_read[i], 21), " MOVER DO RECIPIENTE NUMERO...") << i;
  }
}

TEST_F(DivisaoTest, SecondPromptIgnoresEscZeroAndOtherKeys) {
  hw.keys.Type(" 1").Escape().Type("0a").Up().Type("49").F(3);
  PlayUntilKeysRunOut([&] { RunDivisao(pc); });
  EXPECT_EQ(Row(21), " DE 1 PARA O RECIPIENTE NUMERO...");
  EXPECT_EQ(CounterRow(hw.screen, 1), "movimento  actual : 0");
  EXPECT_EQ(Row(23), "   1,2,3 - MOVER    ESC - ABORTAR");  // still the attempt screen, not the page
  // Every one of those keys was read at the second prompt, which was rewritten each time.
  for (std::size_t i = 2; i < at_read.size(); ++i) {
    EXPECT_EQ(TrimmedRow(at_read[i], 21), " DE 1 PARA O RECIPIENTE NUMERO...") << i;
  }
}

TEST_F(DivisaoTest, NamingTheSourceAgainTakesTheChoiceBack) {
  hw.keys.Type(" 1").Escape().Type("1");
  PlayUntilKeysRunOut([&] { RunDivisao(pc); });
  EXPECT_EQ(Row(21), " MOVER DO RECIPIENTE NUMERO...");  // the longer prompt erased
  EXPECT_EQ(CounterRow(hw.screen, 1), "movimento  actual : 0");
  EXPECT_EQ(ShownLevels(), (Levels{7, 13, 0}));

  // The next pour is read afresh from the first prompt.
  Session then_pour(
      " 1"
      "\x1b"
      "1"
      "13");
  EXPECT_EQ(CounterRow(then_pour.machine.screen, 1), "movimento  actual : 1");
  EXPECT_EQ(then_pour.machine.screen.RowText(18).substr(1, 19), "\xB3" + std::string(17, ' ') + "\xB3");
}

// ---- In English ------------------------------------------------------------------------------------

// Divisao's Portuguese words (those that are not English words too), as whole words in any case.
const std::regex& PortugueseWords() {
  static const std::regex kWords(
      R"(\b(mover|recipiente|numero|de|para|o|prime|tecla|abortar|leite|em|duas|partes|iguais|movimentos?)"
      R"(|minimos|actual|parabens|conseguiste|demasiados|tenta|novamente|nao|tens|mais|credito|vazio|si)"
      R"(|mesmo|nada|despejado|unidades|regras|teclas)\b)",
      std::regex::icase);
  return kWords;
}

class DivisaoInEnglishTest : public DivisaoTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SetLanguage("en"));
    DivisaoTest::SetUp();
    hw.keys.before_read = [this, screen_at_read = hw.keys.before_read] {
      screen_at_read();
      offered.push_back(hw.keys.OfferedTargets());
    };
  }
  void TearDown() override { SetLanguage(kOriginalLanguage); }

  // Plays Divisao afresh with the keys, until it wants more.
  void PlayUntilKeysRunOut(const std::string& keys) {
    at_read.clear();
    offered.clear();
    hw.keys.Type(keys);
    HeadlessTest::PlayUntilKeysRunOut([&] { RunDivisao(pc); });
  }

  // Every read so far: no Portuguese word on its screen, none in what its targets say.
  void ExpectNoPortuguese() const {
    for (std::size_t read = 0; read < at_read.size(); ++read) {
      for (int row = 0; row < TextScreen::kRows; ++row) {
        const std::string text = TrimmedRow(at_read[read], row);
        EXPECT_FALSE(std::regex_search(text, PortugueseWords())) << read << ", row " << row << ": " << text;
      }
      for (const PointerTarget& target : offered[read]) {
        EXPECT_FALSE(std::regex_search(target.name, PortugueseWords())) << read << ": " << target.name;
      }
    }
  }

  std::vector<std::vector<PointerTarget>> offered;  // at every key read, with `at_read`
};

TEST_F(DivisaoInEnglishTest, SolvedInEnglishWithEveryFieldWhereThePortugueseOneStands) {
  hw.keys.Type(" " + PourKeys(kSolution) + " ");
  RunDivisao(pc);
  EXPECT_EQ(hw.keys.Pending(), 0u);
  ExpectNoPortuguese();

  // The page, typed from the bottom: its own lines translated, the original's English line kept.
  ASSERT_EQ(at_read.size(), 1u + 2 * kSolution.size() + 1u);
  EXPECT_EQ(TrimmedRow(at_read[0], 15), "     > DIVISAO (SPLITTING)");
  EXPECT_EQ(TrimmedRow(at_read[0], 18), "     > Divide the milk into two equal parts.");
  EXPECT_EQ(TrimmedRow(at_read[0], 21), "     > Split the milk in two equal parts.");
  EXPECT_EQ(TrimmedRow(at_read[0], 24), "PRESS A KEY");

  // The attempt: the two counters in line, the two questions of a pour, the second over the first and
  // wiped after it, the help bar.
  EXPECT_EQ(CounterRow(at_read[1], 0), "least moves needed: 16");
  EXPECT_EQ(CounterRow(at_read[1], 1), "current move count: 0");
  EXPECT_EQ(TrimmedRow(at_read[1], 21), " POUR FROM CONTAINER NUMBER...");
  EXPECT_EQ(TrimmedRow(at_read[2], 21), " FROM 1 INTO CONTAINER NUMBER...");
  EXPECT_EQ(TrimmedRow(at_read[3], 21), " POUR FROM CONTAINER NUMBER...");
  for (std::size_t read = 1; read < at_read.size(); ++read) {
    EXPECT_EQ(TrimmedRow(at_read[read], 23), "   1,2,3 - POUR    ESC - ABORT") << read;
  }
  EXPECT_EQ(NamesSaid(offered[1], TargetRole::kBoard),
            (std::vector<std::string>{"container 1, 7 of 7 units", "container 2, 13 of 13 units",
                                      "container 3, 0 of 19 units"}));

  // The success banner on row 21, its words centred in the Portuguese one's frame of signs.
  EXPECT_EQ(Row(21), "#######*****===-- WELL DONE! YOU DID IT! --===*****#######");
  EXPECT_EQ(Row(22), "");
  EXPECT_EQ(CounterRow(hw.screen, 1), "current move count: 16");
}

TEST_F(DivisaoInEnglishTest, HelpBarKeysStandOnTheirEnglishNames) {
  PlayUntilKeysRunOut(" ");
  EXPECT_EQ(TargetsOnRow(hw, 23), (std::vector<std::pair<std::string, std::string>>{
                                      {"1", "1"}, {"2", "2"}, {"3", "3"}, {"ESC - ABORT", "\x1b"}}));
}

TEST_F(DivisaoInEnglishTest, RefusedPoursAndTheSpentCreditAreToldInEnglish) {
  // Container 1 into itself, then a pour from the empty container 3: each refusal told at the next
  // question.
  PlayUntilKeysRunOut(" 1131");
  ASSERT_EQ(at_read.size(), 6u);
  EXPECT_EQ(NamesSaid(offered[3], TargetRole::kVerdict),
            (std::vector<std::string>{"container 1 into itself, nothing poured"}));
  EXPECT_EQ(NamesSaid(offered[5], TargetRole::kVerdict), (std::vector<std::string>{"container 3 is empty"}));

  // 41 pours that move nothing: the credit is spent, the banner's second line as wide as the original's
  // and the cursor behind it.
  PlayUntilKeysRunOut(" " + PourKeys(IdlePours(41)) + " ");
  ASSERT_GE(at_read.size(), 2u);
  const TextScreen& banner = at_read[at_read.size() - 2];
  EXPECT_EQ(TrimmedRow(banner, 21), kTooManyInEnglish);
  EXPECT_EQ(banner.RowText(22).substr(0, 41), "you have no credit left: try again       ");
  EXPECT_EQ(banner.CursorRow(), 22);
  EXPECT_EQ(banner.CursorColumn(), 40);
  ExpectNoPortuguese();
}

}  // namespace
}  // namespace problemas::testing
