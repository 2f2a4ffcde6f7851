// The remembered run's text and its keeping: what a run leaves, what the next one makes of it, and every
// way the kept text can be wrong without the game failing.

#include "program/run_memory.hpp"

#include <gtest/gtest.h>

#include "memory/text_in_memory.hpp"

namespace problemas::testing {
namespace {

// The canonical text of the run {"x2x45", true, false}: places 1 and 3 of the marks hold an x, so
// the solved line reads 13. The tests below use it both as expected output and as text already
// kept.
constexpr std::string_view kSolvedOneAndThree = "problemas-state 1\nsolved 13\nsound on\ncolour off\n";

TEST(RememberedRunText, WritesTheSolvedKeysAndTheAnswersAndReadsThemBack) {
  const struct {
    RememberedRun run;
    std::string_view text;
  } cases[] = {
      {{"x2x45", true, false}, kSolvedOneAndThree},
      {{"12345", false, true}, "problemas-state 1\nsolved\nsound off\ncolour on\n"},
      {{"xxxxx", true, true}, "problemas-state 1\nsolved 12345\nsound on\ncolour on\n"},
  };
  // Each row is checked in both directions, so the expected text must match byte for byte and
  // parse back to an equal run. A run with nothing solved writes the bare word "solved", with no
  // blank after it.
  for (const auto& [run, text] : cases) {
    EXPECT_EQ(FormatRememberedRun(run), text);
    const ParsedRun parsed = ParseRememberedRun(text);
    ASSERT_EQ(parsed.kind, ParsedRun::Kind::kRun) << text << parsed.problem;
    EXPECT_EQ(parsed.run, run) << text;
  }
  // Another order of the lines, and no line break at the end, say the same.
  const ParsedRun reordered = ParseRememberedRun("problemas-state 1\ncolour off\nsound on\nsolved 13");
  // The assertion stops the test here if the text was refused, since the run is only worth
  // comparing when the kind is kRun.
  ASSERT_EQ(reordered.kind, ParsedRun::Kind::kRun) << reordered.problem;
  EXPECT_EQ(reordered.run, (RememberedRun{"x2x45", true, false}));
}

// Parsing is all or nothing: a single missing, repeated, unknown, blank or misspelt line makes the
// whole text foreign, and nothing is salvaged from the lines that were good. Even "solved " with a
// trailing blank is refused, and so are lines ending in a carriage return and line feed.
TEST(RememberedRunText, ATextThatIsNotOneOrIsBrokenOffIsForeign) {
  for (const std::string_view text : {
           "",
           "hello\n",
           "problemas-state\nsolved\nsound on\ncolour on\n",
           "problemas-state 0\nsolved\nsound on\ncolour on\n",
           "problemas-state x\nsolved\nsound on\ncolour on\n",
           "problemas-state 1\n",
           "problemas-state 1\nsolved 13\nsound on\ncolour o",  // cut in the middle
           "problemas-state 1\nsolved 13\nsound on\n",
           "problemas-state 1\nsolved 31\nsound on\ncolour on\n",   // out of order
           "problemas-state 1\nsolved 113\nsound on\ncolour on\n",  // twice
           "problemas-state 1\nsolved 6\nsound on\ncolour on\n",
           "problemas-state 1\nsolved \nsound on\ncolour on\n",
           "problemas-state 1\nsolved 1\nsound yes\ncolour on\n",
           "problemas-state 1\nsolved 1\nsound on\nsound on\ncolour on\n",
           "problemas-state 1\nsolved 1\nsound on\ncolour on\nvolume 3\n",
           "problemas-state 1\nsolved 1\n\nsound on\ncolour on\n",
           "problemas-state 1\r\nsolved 1\r\nsound on\r\ncolour on\r\n",
       }) {
    const ParsedRun parsed = ParseRememberedRun(text);
    EXPECT_EQ(parsed.kind, ParsedRun::Kind::kForeign) << text;
    // The reason must be given, because RunMemory puts it into the notice shown for a broken text.
    EXPECT_FALSE(parsed.problem.empty()) << text;
  }
}

// The version is judged before the rest, so the unknown "levels 7" line does not turn the text
// foreign. That difference matters: a foreign text is set aside, a newer one is left in place.
TEST(RememberedRunText, ALaterVersionIsNewerWhateverFollows) {
  const ParsedRun parsed = ParseRememberedRun("problemas-state 2\nsolved 1\nlevels 7\n");
  EXPECT_EQ(parsed.kind, ParsedRun::Kind::kNewer);
  EXPECT_EQ(parsed.version, 2);
}

TEST(RunMemory, RemembersTheRunAndJoinsItsMarksToTheOnesKept) {
  TextInMemory kept;
  kept.text = std::string(kSolvedOneAndThree);
  RunMemory memory(kept);
  EXPECT_EQ(memory.Recall(), (RememberedRun{"x2x45", true, false}));
  // A run that solved only Permuta and answered otherwise: its answers, both runs' marks.
  memory.Record({"1234x", false, true});
  // Marks are joined while answers are replaced: 1 and 3 from the kept text plus 5 from this run
  // give 135, and sound and colour are the new run's.
  EXPECT_EQ(kept.text, "problemas-state 1\nsolved 135\nsound off\ncolour on\n");
  // Nothing new: nothing written.
  const int writes = kept.writes;
  // This run adds no mark to 135 and repeats the answers, so the joined text equals the kept one
  // and the write is skipped.
  memory.Record({"1234x", false, true});
  EXPECT_EQ(kept.writes, writes);
  memory.Forget();
  // Forgetting leaves no text at all, not an empty one, which would parse as foreign.
  EXPECT_FALSE(kept.text.has_value());
  EXPECT_TRUE(memory.Notices().empty());
}

TEST(RunMemory, ABrokenTextIsSetAsideInOneLineAndANewOneKept) {
  TextInMemory kept;
  kept.text = "problemas-state 1\nsolved 13\nsou";
  RunMemory memory(kept);
  EXPECT_FALSE(memory.Recall().has_value());
  ASSERT_EQ(memory.Notices().size(), 1U);
  EXPECT_EQ(memory.Notices()[0],
            "memory is not a state this game wrote: line 3 is 'sou'; it was set aside as memory.bad and a new one "
            "is kept");
  // The broken text is kept aside unchanged, byte for byte.
  EXPECT_EQ(kept.set_aside, std::vector<std::string>{"problemas-state 1\nsolved 13\nsou"});
  memory.Record({"x2345", true, true});
  // Only the new run's mark 1 appears; the 13 in the broken text is not carried over, though its
  // solved line was whole.
  EXPECT_EQ(kept.text, "problemas-state 1\nsolved 1\nsound on\ncolour on\n");
}

TEST(RunMemory, AnUnreadableTextIsSetAsideInOneLine) {
  TextInMemory kept;
  kept.text = "whatever";
  // The refusal decides the outcome here, so the notice gives the store's reason and says nothing
  // about the text's contents.
  kept.refuse_read = "Permission denied";
  RunMemory memory(kept);
  EXPECT_FALSE(memory.Recall().has_value());
  ASSERT_EQ(memory.Notices().size(), 1U);
  EXPECT_EQ(memory.Notices()[0],
            "memory could not be read (Permission denied); it was set aside as memory.bad and a new one is kept");
  memory.Record({"x2345", true, true});
  EXPECT_EQ(kept.text, "problemas-state 1\nsolved 1\nsound on\ncolour on\n");
}

// Once Recall has met a newer version, both Record and Forget leave the store alone, so an older
// program cannot destroy what a newer one kept.
TEST(RunMemory, ANewerProgramsTextIsLeftAsItIsAndNeverWritten) {
  const std::string newer = "problemas-state 7\nwhatever it says\n";
  TextInMemory kept;
  kept.text = newer;
  RunMemory memory(kept);
  EXPECT_FALSE(memory.Recall().has_value());
  memory.Record({"x2345", true, true});
  memory.Forget();
  EXPECT_EQ(kept.text, newer);
  // The count also catches a rewrite with identical text, which comparing the contents would miss.
  EXPECT_EQ(kept.writes, 0);
  EXPECT_TRUE(kept.set_aside.empty());
  ASSERT_EQ(memory.Notices().size(), 1U);
  EXPECT_EQ(memory.Notices()[0],
            "memory was written by a newer problemas (its state version 7): left as it is, and this run is not "
            "remembered");
}

TEST(RunMemory, AStoreThatRefusesWritesIsSaidOnceAndTheRunGoesOn) {
  TextInMemory kept;
  kept.refuse_write = "Read-only file system";
  RunMemory memory(kept);
  memory.Record({"x2345", true, true});
  // The second run has one more mark, so it is not skipped as nothing new; the store's refusal
  // still yields a single notice.
  memory.Record({"xx345", true, true});
  ASSERT_EQ(memory.Notices().size(), 1U);
  EXPECT_EQ(memory.Notices()[0],
            "the run could not be kept in memory (Read-only file system); the game played on without remembering it");
}

// Setting aside comes before any overwriting: when it fails, Record must not write, or the only
// copy of the text would be lost.
TEST(RunMemory, ABrokenTextThatCannotBeSetAsideIsLeftAsItIs) {
  TextInMemory kept;
  kept.text = "not ours";
  kept.refuse_set_aside = "Permission denied";
  RunMemory memory(kept);
  EXPECT_FALSE(memory.Recall().has_value());
  memory.Record({"x2345", true, true});
  EXPECT_EQ(kept.text, "not ours");
  // Both failures, the foreign text and the refused move, are told in one notice.
  ASSERT_EQ(memory.Notices().size(), 1U);
  EXPECT_EQ(memory.Notices()[0],
            "memory is not a state this game wrote: it does not begin with 'problemas-state N', and could not be "
            "set aside (Permission denied): left as it is, and this run is not remembered");
}

}  // namespace
}  // namespace problemas::testing
