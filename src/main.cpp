// problemas: five logic problems on an 80 x 25 PC text screen.

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

#include "command_line.hpp"
#include "pc/pc.hpp"
#include "platform/real/ending_signals.hpp"
#include "platform/real/state_file.hpp"
#include "platform/text_screen.hpp"
#include "platform/translation.hpp"
#include "program/main_program.hpp"
#include "real_devices.hpp"

namespace {

// Used as a printf format with one %s, the version, so a percent sign added to the text must be
// doubled.
constexpr const char* kVersion =
    "problemas %s\n"
    "Licence: MIT (the LICENSE file of the source; once installed, " PROBLEMAS_DOC_DIR
    "/copyright).\n"
    "The window's font: the IBM VGA 9x16 font of the fonts-pc package, by VileR (int10h.org),\n"
    "licensed CC BY-SA 4.0.\n";

int RunGame(const problemas::PlayOptions& options) {
  problemas::SetLanguage(options.language);
  int exit_code = 0;
  int ending_signal = 0;
  // Dividing by 100.0 keeps the fraction: 35 becomes 0.35, where whole-number division would give
  // 0 for anything below 100.
  problemas::RealDevices devices(options.screen, options.volume_percent / 100.0, options.volume_given);
  if (!devices.Ready()) {
    std::fprintf(stderr, "problemas: %s\n", devices.Error().c_str());
    return 2;
  }
  problemas::StateFile state_file(problemas::StateFolder());
  // Lives outside the try because its notices are printed after the game, whether it returned or
  // was ended by a signal.
  problemas::RunMemory memory(state_file);
  const problemas::RunStart start = options.continued ? problemas::RunStart::kContinued : problemas::RunStart::kOpening;
  try {
    problemas::TextScreen screen;
    exit_code = devices.Play(screen, [&memory, start](problemas::Devices parts) {
      // The Pc and the program exist only inside this call, so they are gone, also when an
      // exception passes, before the devices are closed below.
      problemas::Pc pc(parts);
      problemas::MainProgram program(pc);
      return program.Run(&memory, start);
    });
  } catch (const problemas::EndingSignalArrived& ending) {
    // Only remembered here, so that the closing and the messages below still happen first. Other
    // exceptions are not caught in this function.
    ending_signal = ending.signal_number;
  }
  // Comes before the messages, so that they are written once the terminal is back.
  devices.Close();
  if (devices.DrewAsciiOnly()) {
    std::fputs("problemas: the locale is not UTF-8, so the screen was drawn in plain ASCII\n", stderr);
  }
  if (!devices.WithoutSound().empty()) {
    std::fprintf(stderr, "problemas: the game played without sound: %s\n", devices.WithoutSound().c_str());
  }
  for (const std::string& notice : memory.Notices()) std::fprintf(stderr, "problemas: %s\n", notice.c_str());
  // Interrupted: ended by the same signal, now that the terminal is back and the speaker silent, so that a
  // shell loop or a make that waits for the game stops too.
  if (ending_signal != 0) problemas::EndBySignal(ending_signal);
  return exit_code;
}

}  // namespace

int main(int argc, char** argv) {
  // Skips the program's name. With argc 0 the min keeps the start from passing the end, and the
  // list is empty. The views point into argv, which lasts as long as the program.
  const std::vector<std::string_view> arguments(argv + std::min(argc, 1), argv + argc);
  const problemas::CommandLine command_line = problemas::ParseCommandLine(arguments);
  switch (command_line.action) {
    case problemas::CommandLine::Action::kHelp: std::fputs(problemas::UsageText().c_str(), stdout); return 0;
    case problemas::CommandLine::Action::kVersion: std::printf(kVersion, PROBLEMAS_VERSION); return 0;
    case problemas::CommandLine::Action::kUsageError:
      std::fputs(problemas::UsageErrorText(command_line.error).c_str(), stderr);
      // The same exit code as for devices that are not ready; help and version go to standard
      // output and give 0.
      return 2;
    case problemas::CommandLine::Action::kPlay: break;
  }
  return RunGame(command_line.options);
}
