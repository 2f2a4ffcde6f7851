#pragma once
// The command line as a pure function: the arguments in, what the program is to do out (play, with its
// options; print the help or the version) or a usage error. Nothing here touches a device or a stream.

#include <span>
#include <string>
#include <string_view>

namespace problemas {

// Where the player wants to play, from the command line.
struct ScreenRequest {
  enum class Place {
    kChosen,  // the terminal when there is one, else the window when there is a display
    kTerminal,
    kWindow,
  };
  Place place = Place::kChosen;
  int scale = 0;  // the window's whole multiple of 720 x 400; 0: as large as fits the desktop
  bool square_pixels = false;
  bool terminal_mouse = true;  // false: the terminal keeps its mouse (text selection), clicks do nothing
  bool screen_reader = false;  // the terminal tells the screen as plain lines instead of drawing it
  bool speech = false;         // the window speaks the screen through speech-dispatcher
};

struct PlayOptions {
  ScreenRequest screen;
  int volume_percent = 100;     // the speaker's loudness, 0 to 100
  bool volume_given = false;    // the player set the loudness (--volume): sound is wanted from the start
  bool continued = false;       // start at the menu with the run remembered from the last ones
  std::string language = "pt";  // the game's texts: the original's Portuguese, or a translation ("en")
};

struct CommandLine {
  enum class Action {
    kPlay,
    kHelp,
    kVersion,
    kUsageError,  // `error` says what is wrong
  };
  Action action = Action::kPlay;
  PlayOptions options;
  std::string error;
};

constexpr int kLargestScale = 8;

// The arguments after the program's name. --help or --version anywhere wins over everything else, even a
// wrong argument, as a user who asks for help with a broken line expects; but not as the value of a flag
// that takes one (`--volume --help` is a volume that is not a number).
CommandLine ParseCommandLine(std::span<const std::string_view> arguments);

// The --help text, made from the same table the parser reads, so that a flag cannot be missing from it.
std::string UsageText();

// What a usage error prints on standard error: the problem and a one-line hint, not the whole help.
std::string UsageErrorText(std::string_view error);

}  // namespace problemas
