// The command line, argument by argument: what each flag sets, both ways of giving a value, flags that
// exclude each other, wrong values, and --help/--version winning over the rest.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "command_line.hpp"

namespace problemas {
namespace {

using Action = CommandLine::Action;
using Place = ScreenRequest::Place;

// Takes the arguments alone, with no program name in front, as the cases below write them. The
// views point at string literals, so they stay valid after the vector they came in is gone.
CommandLine Parse(std::vector<std::string_view> arguments) { return ParseCommandLine(arguments); }

// One accepted line and the options it must give. The cases fill it by position, so a case that
// sets a late field has to spell out all those before it: `--speech` writes true, false, true to
// reach `speech`. A new field belongs at the end with a default, or the values of the existing
// cases shift.
struct Played {
  std::vector<std::string_view> arguments;
  // kChosen stands for a line that names no place. `--screen-reader` alone already expects
  // kTerminal, and `--speech` alone kWindow.
  Place place;
  // 0 when the line has no `--scale`; it can't be mistaken for a given value, since the accepted
  // ones run from 1 to 8.
  int scale;
  bool square_pixels;
  // 100 without the flag, which is also a value a player may type, so this number alone can't tell
  // whether `--volume` was given.
  int volume_percent;
  bool terminal_mouse = true;
  bool screen_reader = false;
  bool speech = false;
  bool continued = false;
  std::string_view language = "pt";
};

// Every case compares all the options, not just the one its flag is about, so a flag that also
// disturbs another option fails here.
TEST(CommandLine, EachFlagSetsItsOptionAndNothingElse) {
  // Some rows hold a rule of their own: the same flag twice is accepted, the last value wins
  // (`--scale=2 --scale 5` gives 5), and leading zeros are still decimal (`007` gives 7).
  const Played cases[] = {
      {{}, Place::kChosen, 0, false, 100},
      {{"--window"}, Place::kWindow, 0, false, 100},
      {{"--terminal"}, Place::kTerminal, 0, false, 100},
      {{"--window", "--window"}, Place::kWindow, 0, false, 100},
      {{"--square-pixels"}, Place::kChosen, 0, true, 100},
      {{"--scale", "3"}, Place::kChosen, 3, false, 100},
      {{"--scale=3"}, Place::kChosen, 3, false, 100},
      {{"--scale=1"}, Place::kChosen, 1, false, 100},
      {{"--scale", "8"}, Place::kChosen, 8, false, 100},
      {{"--scale=2", "--scale", "5"}, Place::kChosen, 5, false, 100},
      {{"--volume", "0"}, Place::kChosen, 0, false, 0},
      {{"--volume=40"}, Place::kChosen, 0, false, 40},
      {{"--volume", "100"}, Place::kChosen, 0, false, 100},
      {{"--volume", "007"}, Place::kChosen, 0, false, 7},
      {{"--terminal", "--volume=5", "--square-pixels", "--scale", "2"}, Place::kTerminal, 2, true, 5},
      {{"--no-mouse"}, Place::kChosen, 0, false, 100, false},
      {{"--terminal", "--no-mouse", "--volume", "60"}, Place::kTerminal, 0, false, 60, false},
      {{"--screen-reader"}, Place::kTerminal, 0, false, 100, true, true},
      {{"--terminal", "--screen-reader", "--volume=30"}, Place::kTerminal, 0, false, 30, true, true},
      {{"--speech"}, Place::kWindow, 0, false, 100, true, false, true},
      {{"--speech", "--window", "--scale=2"}, Place::kWindow, 2, false, 100, true, false, true},
      {{"--continue"}, Place::kChosen, 0, false, 100, true, false, false, true},
      {{"--window", "--continue", "--volume=9"}, Place::kWindow, 0, false, 9, true, false, false, true},
      {{"--language", "en"}, Place::kChosen, 0, false, 100, true, false, false, false, "en"},
      {{"--language=pt", "--window"}, Place::kWindow, 0, false, 100, true, false, false, false, "pt"},
      {{"--language=en", "--language", "pt"}, Place::kChosen, 0, false, 100, true, false, false, false, "pt"},
  };
  for (const Played& expected : cases) {
    // Serves twice: it names the case in a failure, and the `volume_given` check below searches
    // it.
    std::string line;
    for (const auto argument : expected.arguments) line += std::string(argument) + " ";
    SCOPED_TRACE(line);
    const CommandLine parsed = Parse(expected.arguments);
    // An ASSERT leaves the whole test, so after a line wrongly refused the remaining cases don't
    // run; the parser's own error is printed to tell why.
    ASSERT_EQ(parsed.action, Action::kPlay) << parsed.error;
    EXPECT_EQ(parsed.options.screen.place, expected.place);
    EXPECT_EQ(parsed.options.screen.scale, expected.scale);
    EXPECT_EQ(parsed.options.screen.square_pixels, expected.square_pixels);
    EXPECT_EQ(parsed.options.volume_percent, expected.volume_percent);
    // Expected from the text of the line, which covers both `--volume 40` and `--volume=40`. For
    // `--volume 100` this is the only check that differs from a line without the flag.
    EXPECT_EQ(parsed.options.volume_given, line.find("--volume") != std::string::npos);
    EXPECT_EQ(parsed.options.screen.terminal_mouse, expected.terminal_mouse);
    EXPECT_EQ(parsed.options.screen.screen_reader, expected.screen_reader);
    EXPECT_EQ(parsed.options.screen.speech, expected.speech);
    EXPECT_EQ(parsed.options.continued, expected.continued);
    EXPECT_EQ(parsed.options.language, expected.language);
    EXPECT_TRUE(parsed.error.empty());
  }
}

TEST(CommandLine, WrongLinesAreUsageErrorsThatSayWhatIsWrong) {
  const struct {
    std::vector<std::string_view> arguments;
    // A fragment the error must contain, not the whole message: one case of a kind spells out the
    // range, and others such as `not '9'` check only that the refused value is quoted back as
    // typed.
    std::string_view says;
  } cases[] = {
      {{"--window", "--terminal"}, "--window and --terminal exclude each other"},
      {{"--terminal", "--scale=2", "--window"}, "--window and --terminal exclude each other"},
      {{"--window", "--screen-reader"}, "--screen-reader is the terminal's"},
      {{"--screen-reader", "--speech"}, "--speech is the window's"},
      {{"--speech=yes"}, "--speech takes no value"},
      {{"--continue=1"}, "--continue takes no value"},
      {{"--scale"}, "--scale needs a value (N)"},
      {{"--scale", "0"}, "--scale takes a whole number from 1 to 8, not '0'"},
      {{"--scale", "9"}, "not '9'"},
      {{"--scale=-1"}, "not '-1'"},
      {{"--scale="}, "not ''"},
      {{"--scale", "2x"}, "not '2x'"},
      {{"--scale", " 2"}, "not ' 2'"},
      {{"--scale", "1000000000000"}, "not '1000000000000'"},
      {{"--volume"}, "--volume needs a value (PERCENT)"},
      {{"--volume", "101"}, "--volume takes a whole number from 0 to 100, not '101'"},
      {{"--volume=-5"}, "not '-5'"},
      {{"--volume", "50%"}, "not '50%'"},
      {{"--volume", "0.5"}, "not '0.5'"},
      {{"--volume", "--window"}, "not '--window'"},
      // A flag's value, not a request for help.
      {{"--volume", "--help"}, "--volume takes a whole number from 0 to 100, not '--help'"},
      {{"--window", "--scale", "--version"}, "--scale takes a whole number from 1 to 8, not '--version'"},
      {{"--language", "fr"}, "--language takes one of pt, en, not 'fr'"},
      {{"--language", "EN"}, "not 'EN'"},
      {{"--language"}, "--language needs a value (LANG)"},
      {{"--window=yes"}, "--window takes no value"},
      {{"--square-pixels=1"}, "--square-pixels takes no value"},
      {{"--scales", "2"}, "unknown argument '--scales'"},
      {{"-w"}, "unknown argument '-w'"},
      {{"window"}, "unknown argument 'window'"},
      {{""}, "unknown argument ''"},
  };
  // Only EXPECTs inside, so one failing case doesn't hide the others.
  for (const auto& wrong : cases) {
    std::string line;
    for (const auto argument : wrong.arguments) line += std::string(argument) + " ";
    SCOPED_TRACE(line);
    const CommandLine parsed = Parse(wrong.arguments);
    EXPECT_EQ(parsed.action, Action::kUsageError);
    EXPECT_NE(parsed.error.find(wrong.says), std::string::npos) << parsed.error;
  }
}

// Compared whole, with both line ends: the function adds the program's name in front and the
// pointer to the help after, so the errors it is given carry neither.
TEST(CommandLine, AUsageErrorSaysTheProblemAndPointsToTheHelpInTwoLines) {
  EXPECT_EQ(UsageErrorText("unknown argument '--bogus'"),
            "problemas: unknown argument '--bogus'\nTry 'problemas --help'.\n");
}

// The parser can't stop at the first error, since a later `--help` or `--version` still wins over
// it; between the two, the first one counts. In `--volume=--help --version` the first is a value,
// so the answer is kVersion.
TEST(CommandLine, HelpAndVersionWinWhereverTheyStand) {
  const struct {
    std::vector<std::string_view> arguments;
    Action action;
  } cases[] = {
      {{"--help"}, Action::kHelp},
      {{"--version"}, Action::kVersion},
      {{"--window", "--help"}, Action::kHelp},
      {{"--bogus", "--version"}, Action::kVersion},
      {{"--window", "--terminal", "--help"}, Action::kHelp},
      {{"--scale", "99", "--version"}, Action::kVersion},
      {{"--volume", "5", "--help"}, Action::kHelp},
      {{"--volume=--help", "--version"}, Action::kVersion},
      {{"--help", "--version"}, Action::kHelp},
      {{"--version", "--help"}, Action::kVersion},
      // Not the flag itself: a value that only looks like it.
      {{"--help=1"}, Action::kUsageError},
  };
  for (const auto& line : cases) {
    // `back()` needs at least one argument in every case; an empty line would be undefined
    // behaviour here.
    SCOPED_TRACE(std::string(line.arguments.back()));
    EXPECT_EQ(Parse(line.arguments).action, line.action);
  }
}

TEST(CommandLine, TheHelpNamesEveryFlagTheParserTakes) {
  const std::string usage = UsageText();
  EXPECT_TRUE(usage.starts_with(
      "Usage: problemas [--window | --terminal] [--scale N] [--square-pixels] [--no-mouse]\n"
      "                 [--screen-reader] [--speech] [--volume PERCENT] [--continue] [--language LANG]\n"
      "       problemas --help | --version\n"))
      << usage;
  // The two spaces on each side tie the match to the flag's own entry in the list: the synopsis
  // above sets its flags between brackets or single spaces, so it can't satisfy the search.
  for (const std::string_view flag : {"  --window  ", "  --terminal  ", "  --scale N  ", "  --square-pixels  ",
                                      "  --no-mouse  ", "  --screen-reader  ", "  --speech  ", "  --volume PERCENT  ",
                                      "  --language LANG  ", "  --help  ", "  --version  "}) {
    EXPECT_NE(usage.find(flag), std::string::npos) << flag << " missing from\n" << usage;
  }
  // Walks the text from one line end to the next: with `ab\ncd\n`, start 0 and end 2 give length
  // 2, then start moves to 3. The newline itself isn't counted in the limit of 105.
  for (std::size_t start = 0, end = 0; (end = usage.find('\n', start)) != std::string::npos; start = end + 1) {
    EXPECT_LE(end - start, 105u) << usage.substr(start, end - start);
  }
}

}  // namespace
}  // namespace problemas
