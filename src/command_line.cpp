/*
 * Turns the program's arguments into a CommandLine, and builds the help and error texts, from one
 * table of flags. ParseCommandLine looks up arguments with FindFlag and goes over them twice:
 * first for a flag that ends the parse, then to apply the flags from left to right, stopping at
 * the first problem. A row's apply function writes into the options and reports by its returned
 * text, empty meaning success; UsageError wraps a problem into a result. UsageText walks the same
 * table, so a new row is both parsed and listed.
 */
#include "command_line.hpp"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/translation.hpp"

namespace problemas {

namespace {

using Place = ScreenRequest::Place;

// A whole number from `least` to `most`, digits only.
std::optional<int> ParseWhole(std::string_view text, int least, int most) {
  // Three digits keep the value at 999 or less, so the sum below cannot overflow. The limit counts
  // leading zeros: "007" gives 7, but "0100" is refused. Empty text must be refused here, or it
  // would pass as 0, which --volume accepts.
  if (text.empty() || text.size() > 3) return std::nullopt;
  int value = 0;
  for (const char digit : text) {
    if (digit < '0' || digit > '9') return std::nullopt;
    // For "42": 0 * 10 + 4 = 4, then 4 * 10 + 2 = 42. Signs and blanks fail the digit test above,
    // so "+5" is no number.
    value = value * 10 + (digit - '0');
  }
  if (value < least || value > most) return std::nullopt;
  return value;
}

std::string SetPlace(PlayOptions& options, Place place) {
  // Repeating the same place is accepted. The place may also have been set by --screen-reader or
  // --speech, so `--speech --terminal` ends here too.
  if (options.screen.place != Place::kChosen && options.screen.place != place) {
    return "--window and --terminal exclude each other";
  }
  options.screen.place = place;
  return {};
}

// One row a flag. A flag with a value name takes a value, as `--flag VALUE` or `--flag=VALUE`; `apply`
// puts it into the options and returns what is wrong with it, or nothing. A row with an action instead
// (--help, --version) ends the parse.
struct Flag {
  std::string_view name;
  std::string_view value_name;
  std::string_view help;
  // Null in the rows with an action. ParseCommandLine never calls it for them: its first pass
  // returns at a plain one, and one with '=' is refused before the call.
  std::string (*apply)(std::string_view value, PlayOptions& options);
  CommandLine::Action action = CommandLine::Action::kPlay;
  // Flags of the same group (not 0) exclude each other; the synopsis shows them as [a | b].
  int group = 0;
};

// The order here is the order of the help. Rows of one group must stand next to each other,
// because UsageText joins neighbours only; the exclusion itself is enforced by SetPlace, not by
// the group number.
constexpr Flag kFlags[] = {
    {"--window", "", "play in a window: the VGA text screen, 720 x 400 pixels shown at 4:3",
     [](std::string_view, PlayOptions& options) { return SetPlace(options, Place::kWindow); },
     CommandLine::Action::kPlay, 1},
    {"--terminal", "", "play in the terminal, which needs at least 80 columns and 25 rows",
     [](std::string_view, PlayOptions& options) { return SetPlace(options, Place::kTerminal); },
     CommandLine::Action::kPlay, 1},
    {"--scale", "N", "open the window at N times 720 x 400 (N from 1 to 8; without it, as large as fits)",
     [](std::string_view value, PlayOptions& options) -> std::string {
       // 0 is refused, although it is the default in ScreenRequest: "as large as fits" is had by
       // leaving the flag out.
       const auto scale = ParseWhole(value, 1, kLargestScale);
       if (!scale) {
         return "--scale takes a whole number from 1 to " + std::to_string(kLargestScale) + ", not '" +
                std::string(value) + "'";
       }
       options.screen.scale = *scale;
       return {};
     }},
    {"--square-pixels", "", "show the window's pixels square instead of stretched to 4:3",
     [](std::string_view, PlayOptions& options) -> std::string {
       options.screen.square_pixels = true;
       return {};
     }},
    {"--no-mouse", "", "in the terminal, leave the mouse to the terminal (selecting text): no clicks",
     [](std::string_view, PlayOptions& options) -> std::string {
       options.screen.terminal_mouse = false;
       return {};
     }},
    {"--screen-reader", "", "tell the screen in plain lines, for a screen reader or a braille display (terminal)",
     [](std::string_view, PlayOptions& options) -> std::string {
       // Catches `--window --screen-reader`. In the other order the place is already the terminal,
       // and SetPlace refuses --window with its own message.
       if (options.screen.place == Place::kWindow) return "--screen-reader is the terminal's (the window has --speech)";
       options.screen.place = Place::kTerminal;
       options.screen.screen_reader = true;
       return {};
     }},
    {"--speech", "", "in the window, speak the screen through speech-dispatcher, in Portuguese",
     [](std::string_view, PlayOptions& options) -> std::string {
       if (options.screen.place == Place::kTerminal)
         return "--speech is the window's (the terminal has --screen-reader)";
       // Choosing speech also chooses the window, so a later --terminal or --screen-reader is
       // refused.
       options.screen.place = Place::kWindow;
       options.screen.speech = true;
       return {};
     }},
    {"--volume", "PERCENT", "the speaker's loudness, from 0 (silent) to 100 (the default, full)",
     [](std::string_view value, PlayOptions& options) -> std::string {
       const auto percent = ParseWhole(value, 0, 100);
       if (!percent) return "--volume takes a whole number from 0 to 100, not '" + std::string(value) + "'";
       options.volume_percent = *percent;
       // Set for any accepted value, so `--volume 100` can be told from the default of 100.
       options.volume_given = true;
       return {};
     }},
    {"--continue", "", "start at the menu with the problems solved and the answers of the last runs",
     [](std::string_view, PlayOptions& options) -> std::string {
       options.continued = true;
       return {};
     }},
    {"--language", "LANG", "the game's language: pt, the original's Portuguese (the default), or en, English",
     [](std::string_view value, PlayOptions& options) -> std::string {
       const std::vector<std::string_view> languages = AvailableLanguages();
       // The accepted codes come from AvailableLanguages(), while the help line above names them
       // by hand: a new language needs that line changed as well.
       if (std::find(languages.begin(), languages.end(), value) == languages.end()) {
         std::string known;
         for (std::string_view language : languages) known += (known.empty() ? "" : ", ") + std::string(language);
         return "--language takes one of " + known + ", not '" + std::string(value) + "'";
       }
       options.language = std::string(value);
       return {};
     }},
    {"--help", "", "print this help and exit", nullptr, CommandLine::Action::kHelp},
    {"--version", "", "print the version, the licence and the font's credit, and exit", nullptr,
     CommandLine::Action::kVersion},
};

std::string Written(const Flag& flag) {
  return flag.value_name.empty() ? std::string(flag.name) : std::string(flag.name) + " " + std::string(flag.value_name);
}

// The row for an argument, and the value written into it after '=', if any.
const Flag* FindFlag(std::string_view argument, std::optional<std::string_view>& attached_value) {
  // ParseCommandLine passes the same optional for each argument, so a value left from an earlier
  // one must be cleared first.
  attached_value.reset();
  for (const Flag& flag : kFlags) {
    if (argument == flag.name) return &flag;
    // The length test comes first so that the character after the name exists. Requiring '=' there
    // keeps "--scaled" from matching --scale. "--scale=4" attaches "4"; "--scale=" attaches an
    // empty value, which still counts as given.
    if (argument.size() > flag.name.size() && argument.starts_with(flag.name) && argument[flag.name.size()] == '=') {
      attached_value = argument.substr(flag.name.size() + 1);
      return &flag;
    }
  }
  return nullptr;
}

CommandLine UsageError(std::string problem) {
  CommandLine result;
  result.action = CommandLine::Action::kUsageError;
  // The options of the result stay at their defaults: whatever was applied before the problem is
  // dropped.
  result.error = std::move(problem);
  return result;
}

}  // namespace

CommandLine ParseCommandLine(std::span<const std::string_view> arguments) {
  std::optional<std::string_view> attached;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const Flag* flag = FindFlag(arguments[i], attached);
    // Unknown arguments are passed over so that a later --help still wins. An attached value needs
    // no skip, and `--help=x` is left for the second pass to refuse.
    if (flag == nullptr || attached) continue;
    if (flag->action != CommandLine::Action::kPlay) {
      CommandLine result;
      result.action = flag->action;
      return result;
    }
    // The next argument is this flag's value, whatever it looks like: `--volume --help` lacks a number.
    if (!flag->value_name.empty()) ++i;
  }
  CommandLine result;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    const Flag* flag = FindFlag(argument, attached);
    if (flag == nullptr) return UsageError("unknown argument '" + std::string(argument) + "'");
    // Reached by `--window=x`, and by `--window=` too, since an empty attached value is still a
    // value.
    if (flag->value_name.empty() && attached) {
      return UsageError(std::string(flag->name) + " takes no value");
    }
    std::string_view value;
    if (attached) {
      value = *attached;
    } else if (!flag->value_name.empty()) {
      if (i + 1 == arguments.size()) {
        return UsageError(std::string(flag->name) + " needs a value (" + std::string(flag->value_name) + ")");
      }
      // Steps past the value, just as the first pass does. Both passes must skip alike, or a value
      // such as --help would be taken for a flag in one of them.
      value = arguments[++i];
    }
    if (const std::string problem = flag->apply(value, result.options); !problem.empty()) {
      return UsageError(problem);
    }
  }
  return result;
}

std::string UsageErrorText(std::string_view error) {
  std::string text = "problemas: ";
  text += error;
  text += "\nTry 'problemas --help'.\n";
  return text;
}

std::string UsageText() {
  // The synopsis: the flags that play, a group's members as [a | b], then the ones that only print.
  const std::string lead = "Usage: problemas";
  std::string usage = lead;
  std::size_t line_start = 0;
  const auto add = [&](const std::string& part) {
    // The 1 is the blank put before the part. A part that would take the line past 100 characters
    // goes to a new line, indented by the 16 characters of the lead. line_start is taken after the
    // newline, so the newline is not counted.
    if (usage.size() - line_start + 1 + part.size() > 100) {
      usage += "\n";
      line_start = usage.size();
      usage += std::string(lead.size(), ' ');
    }
    usage += ' ';
    usage += part;
  };
  std::string printing;
  for (std::size_t i = 0; i < std::size(kFlags); ++i) {
    const Flag& flag = kFlags[i];
    if (flag.action != CommandLine::Action::kPlay) {
      if (!printing.empty()) printing += " | ";
      printing += flag.name;
      continue;
    }
    // This flag was already written with the first of its group. The test of i guards the look at
    // the row before.
    if (flag.group != 0 && i > 0 && kFlags[i - 1].group == flag.group) continue;
    std::string part = "[";
    part += Written(flag);
    // Gathers the rest of the group, giving [--window | --terminal]. Group 0 means no group, so
    // such rows are never joined.
    for (std::size_t j = i + 1; flag.group != 0 && j < std::size(kFlags) && kFlags[j].group == flag.group; ++j) {
      part += " | ";
      part += Written(kFlags[j]);
    }
    add(part + "]");
  }
  // Appended piece by piece: GCC 12 takes a literal put before a string for an overlapping copy
  // (a false -Wrestrict at -O3).
  usage += '\n';
  // 9 is the length of "problemas": 16 - 9 = 7 blanks put the name under the one in the first
  // line.
  usage.append(lead.size() - 9, ' ');
  usage += "problemas ";
  usage += printing;
  usage += '\n';
  usage += "Five logic problems on an 80 x 25 PC text screen, with PC-speaker sound.\n\n";
  // The widest entry sets the column of the help texts. "--volume PERCENT" has 16 characters, so
  // "--help", with 6, is followed by 16 - 6 + 2 = 12 blanks. The subtraction cannot go below zero,
  // as width is the largest size.
  std::size_t width = 0;
  for (const Flag& flag : kFlags) width = std::max(width, Written(flag).size());
  for (const Flag& flag : kFlags) {
    const std::string written = Written(flag);
    usage += "  ";
    usage += written;
    usage.append(width - written.size() + 2, ' ');
    usage += flag.help;
    usage += '\n';
  }
  usage +=
      "\n"
      "Started in a terminal it plays there; started without one (from a desktop menu) it opens the window\n"
      "when there is a display. In the window Alt+Enter switches full screen. Ctrl+C ends the game.\n"
      "\n"
      "On every screen of a problem F1 shows its rules and limits, and F2 asks whether to go back to the\n"
      "menu (S: yes, the run's progress kept); any other key returns to the screen as it was.\n"
      "\n"
      "The game is the original's Portuguese whatever the locale; --language en plays it in English, its\n"
      "questions answered Y or N.\n"
      "\n"
      "Every run keeps the problems solved and the two opening answers in $XDG_STATE_HOME/problemas\n"
      "(~/.local/state/problemas); --continue starts from them, a plain start starts afresh and adds to them,\n"
      "and a game played to its end forgets them.\n"
      "\n"
      "With --screen-reader or --speech, keys that the game never sees read again: Alt+Shift+L the whole\n"
      "screen, Alt+Shift+J the board, Alt+Shift+U what was last told.\n";
  return usage;
}

}  // namespace problemas
