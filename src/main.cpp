// problemas: five logic problems on an 80 x 25 PC text screen.

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "pc/pc.hpp"
#include "platform/real/ending_signals.hpp"
#include "platform/text_screen.hpp"
#include "program/main_program.hpp"
#include "real_devices.hpp"

namespace {

constexpr int kLargestScale = 8;

constexpr const char* kUsage =
    "Usage: problemas [--window | --terminal] [--scale N] [--square-pixels]\n"
    "       problemas --help | --version\n"
    "Five logic problems on an 80 x 25 PC text screen, with PC-speaker sound.\n"
    "\n"
    "  --window         play in a window: the VGA text screen, 720 x 400 pixels shown at 4:3\n"
    "  --terminal       play in the terminal, which needs at least 80 columns and 25 rows\n"
    "  --scale N        open the window at N times 720 x 400 (N from 1 to 8; without it, as large as fits)\n"
    "  --square-pixels  show the window's pixels square instead of stretched to 4:3\n"
    "  --help           print this help and exit\n"
    "  --version        print the version, the licence and the font's credit, and exit\n"
    "\n"
    "Started in a terminal it plays there; started without one (from a desktop menu) it opens the window\n"
    "when there is a display. In the window Alt+Enter switches full screen. Ctrl+C ends the game.\n";

constexpr const char* kVersion =
    "problemas %s\n"
    "Licence: MIT (the LICENSE file of the source; once installed, " PROBLEMAS_DOC_DIR "/copyright).\n"
    "The window's font: the IBM VGA 9x16 font of the fonts-pc package, by VileR (int10h.org),\n"
    "licensed CC BY-SA 4.0.\n";

int UsageError(const std::string& problem) {
  std::fprintf(stderr, "problemas: %s\n%s", problem.c_str(), kUsage);
  return 2;
}

// A whole number from 1 to kLargestScale, digits only; 0 when it is not one.
int ParseScale(std::string_view text) {
  if (text.empty() || text.size() > 2) return 0;
  int value = 0;
  for (const char digit : text) {
    if (digit < '0' || digit > '9') return 0;
    value = value * 10 + (digit - '0');
  }
  return value >= 1 && value <= kLargestScale ? value : 0;
}

int RunGame(const problemas::ScreenRequest& request) {
  int exit_code = 0;
  int ending_signal = 0;
  problemas::RealDevices devices(request);
  if (!devices.Ready()) {
    std::fprintf(stderr, "problemas: %s\n", devices.Error().c_str());
    return 2;
  }
  try {
    problemas::TextScreen screen;
    exit_code = devices.Play(screen, [](problemas::Devices parts) {
      problemas::Pc pc(parts);
      problemas::MainProgram program(pc);
      return program.Run();
    });
  } catch (const problemas::EndingSignalArrived& ending) {
    ending_signal = ending.signal_number;
  }
  devices.Close();
  if (devices.DrewAsciiOnly()) {
    std::fputs("problemas: the locale is not UTF-8, so the screen was drawn in plain ASCII\n", stderr);
  }
  if (!devices.WithoutSound().empty()) {
    std::fprintf(stderr, "problemas: the game played without sound: %s\n", devices.WithoutSound().c_str());
  }
  // Interrupted: ended by the same signal, now that the terminal is back and the speaker silent, so that a
  // shell loop or a make that waits for the game stops too.
  if (ending_signal != 0) problemas::EndBySignal(ending_signal);
  return exit_code;
}

}  // namespace

int main(int argc, char** argv) {
  using Place = problemas::ScreenRequest::Place;
  problemas::ScreenRequest request;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (argument == "--version") {
      std::printf(kVersion, PROBLEMAS_VERSION);
      return 0;
    }
  }
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--window" || argument == "--terminal") {
      const Place place = argument == "--window" ? Place::kWindow : Place::kTerminal;
      if (request.place != Place::kChosen && request.place != place) {
        return UsageError("--window and --terminal exclude each other");
      }
      request.place = place;
    } else if (argument == "--square-pixels") {
      request.square_pixels = true;
    } else if (argument == "--scale" || argument.starts_with("--scale=")) {
      std::string_view value;
      if (argument == "--scale") {
        if (i + 1 == argc) return UsageError("--scale needs a number");
        value = argv[++i];
      } else {
        value = argument.substr(std::strlen("--scale="));
      }
      request.scale = ParseScale(value);
      if (request.scale == 0) {
        return UsageError("--scale takes a whole number from 1 to " + std::to_string(kLargestScale) + ", not '" +
                          std::string(value) + "'");
      }
    } else {
      return UsageError("unknown argument '" + std::string(argument) + "'");
    }
  }
  return RunGame(request);
}
