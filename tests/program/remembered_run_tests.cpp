// Runs that remember: a plain start is the original's start and adds what it solves to what is kept;
// a continued run starts at the menu with the marks and the answers kept; a game played to its end is
// forgotten. Each run on a fresh headless PC, as each start of the program is a fresh process.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "headless_fixture.hpp"
#include "memory/text_in_memory.hpp"
#include "program/main_program.hpp"

namespace problemas::testing {
namespace {

// From the menu: Travessia chosen, its page, the five crossings, the key after its banner.
constexpr std::string_view kSolveTravessia = "1 12 1  23 31  212  ";

const std::vector<std::string> kAllEntries = {"  1 - Travessia2", "  2 - Divisao2", "  3 - Cavalos", "  4 - Rainhas",
                                              "  5 - Permuta"};

// One start of the program: a PC of its own, the real problems and title, the memory over `kept`.
struct Start {
  explicit Start(TextInMemory& kept) : memory(kept) {}
  HeadlessPc hw;
  Pc pc{hw.AsDevices()};
  MainProgram program{pc};
  RunMemory memory;
  int exit_code = -1;

  // Plays the keys; true when the run ended by itself, false when it was still waiting for a key.
  bool Play(std::string_view keys, RunStart start) {
    hw.keys.Type(keys);
    try {
      exit_code = program.Run(&memory, start);
      return true;
    } catch (const KeysExhausted&) {
      return false;
    }
  }
  std::string Row(int row) const { return TrimmedRow(hw.screen, row); }
  void ExpectMenu(const std::vector<std::string>& entries) const {
    const int m = static_cast<int>(entries.size());
    for (int row = 0; row < 19 - m; ++row) EXPECT_EQ(Row(row), "") << row;
    EXPECT_EQ(Row(19 - m), " PROBLEMAS DISPONIVEIS:");
    for (int k = 0; k < m; ++k) EXPECT_EQ(Row(21 - m + k), entries[static_cast<std::size_t>(k)]);
    EXPECT_EQ(Row(21), "  6 - Ratoeira");
    EXPECT_EQ(Row(22), "  0 - abandonar");
    EXPECT_EQ(Row(24), "QUE QUERES?");
  }
};

TEST(RememberedRun, TravessiaSolvedThenContinuedStartsAtTheMenuWithItsMarkAndTheAnswers) {
  TextInMemory kept;
  {
    Start first(kept);
    // Sound on, colour off, the title, Travessia, then entry 0.
    ASSERT_TRUE(first.Play(std::string("SN ") + std::string(kSolveTravessia) + "0", RunStart::kOpening));
    EXPECT_EQ(first.exit_code, 0);
  }
  EXPECT_EQ(kept.text, "problemas-state 1\nsolved 1\nsound on\ncolour off\n");

  Start next(kept);
  EXPECT_FALSE(next.Play("", RunStart::kContinued));
  // The first key read is the menu's: no question was asked and no title played, so not a tone sounded.
  next.ExpectMenu({"  2 - Divisao2", "  3 - Cavalos", "  4 - Rainhas", "  5 - Permuta"});
  EXPECT_EQ(next.hw.keys.BytesRead(), 0U);
  EXPECT_TRUE(next.hw.speaker.Events().empty());
  EXPECT_EQ(next.hw.screen.CursorColumn(), 12);
  // The answers as given: colour off leaves even the menu's green heading light grey; sound on.
  EXPECT_EQ(Attribute::Foreground(next.hw.CellAt(15, 1).attribute), colour::kLightGrey);
  EXPECT_FALSE(next.pc.ColourOn());
  EXPECT_TRUE(next.pc.SoundOn());
  EXPECT_EQ(next.program.SolvedMarks(), "x2345");
}

TEST(RememberedRun, APlainStartIsTheOriginalsAndAddsWhatItSolvesToWhatIsKept) {
  TextInMemory kept;
  kept.text = "problemas-state 1\nsolved 3\nsound off\ncolour off\n";
  Start plain(kept);
  Start original(kept);  // the same keys with no memory at all
  EXPECT_FALSE(plain.Play("S", RunStart::kOpening));
  original.hw.keys.Type("S");
  EXPECT_THROW(original.program.Run(), KeysExhausted);
  for (int row = 0; row < TextScreen::kRows; ++row) {
    EXPECT_EQ(plain.hw.screen.RowText(row), original.hw.screen.RowText(row)) << row;
  }
  EXPECT_EQ(plain.hw.speaker.Events().size(), original.hw.speaker.Events().size());

  Start run(kept);
  EXPECT_FALSE(run.Play(std::string("SS ") + std::string(kSolveTravessia), RunStart::kOpening));
  // The menu of this run alone: the problem solved in the run before is still offered.
  run.ExpectMenu({"  2 - Divisao2", "  3 - Cavalos", "  4 - Rainhas", "  5 - Permuta"});
  EXPECT_EQ(kept.text, "problemas-state 1\nsolved 13\nsound on\ncolour on\n");
}

TEST(RememberedRun, TheLastProblemSolvedEndsTheGameAndForgetsIt) {
  TextInMemory kept;
  kept.text = "problemas-state 1\nsolved 2345\nsound on\ncolour on\n";
  Start last(kept);
  // The final screen follows Travessia at once; its key ends the run.
  ASSERT_TRUE(last.Play(std::string(kSolveTravessia) + " ", RunStart::kContinued));
  EXPECT_EQ(last.exit_code, 0);
  EXPECT_FALSE(kept.text.has_value());

  Start afresh(kept);
  EXPECT_FALSE(afresh.Play("", RunStart::kContinued));
  EXPECT_EQ(afresh.Row(24).substr(0, 32), "VER. 96.01           QUERES SOM?");
}

TEST(RememberedRun, EveryProblemSolvedAcrossRunsIsTheEndingTheyAddUpTo) {
  TextInMemory kept;
  kept.text = "problemas-state 1\nsolved 12345\nsound on\ncolour on\n";
  Start continued(kept);
  EXPECT_FALSE(continued.Play("", RunStart::kContinued));
  EXPECT_EQ(continued.Row(8), "     Parabens!!");
  ASSERT_TRUE(continued.Play(" ", RunStart::kContinued));
  EXPECT_FALSE(kept.text.has_value());
}

TEST(RememberedRun, ContinuedWithNothingUsableKeptIsAPlainStart) {
  for (const char* text : {static_cast<const char*>(nullptr), "garbage\n", "problemas-state 9\n"}) {
    TextInMemory kept;
    if (text != nullptr) kept.text = text;
    Start continued(kept);
    EXPECT_FALSE(continued.Play("", RunStart::kContinued)) << (text ? text : "nothing");
    EXPECT_EQ(continued.Row(24).substr(0, 32), "VER. 96.01           QUERES SOM?") << (text ? text : "nothing");
    EXPECT_EQ(continued.memory.Notices().size(), text != nullptr ? 1U : 0U);
  }
}

}  // namespace
}  // namespace problemas::testing
