// problemas: five logic problems on an 80 x 25 PC text screen.

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/audio/open_speaker.hpp"
#include "platform/real_clock.hpp"
#include "platform/terminal/stderr_hold.hpp"
#include "platform/terminal/terminal.hpp"
#include "platform/text_screen.hpp"
#include "shell/main_program.hpp"
#include "shell/pc.hpp"

namespace {

constexpr const char* kUsage =
    "Usage: problemas [--help | --version]\n"
    "Five logic problems on an 80 x 25 text screen, with PC-speaker sound.\n"
    "Start it without arguments in a terminal of at least 80 columns and 25 rows.\n";

// The real PC: the sound card (or silence), then the terminal, which also passes the clock's waits.
struct RealDevices {
  problemas::RealClock clock;
  problemas::SpeakerChoice speaker;
  std::unique_ptr<problemas::Terminal> terminal;
  std::string error;  // why there is no terminal to play in
};

// The sound card is opened first, while the terminal is still the user's, and with standard error held
// back: the sound library may print there while it looks for a card.
void ChooseDevices(RealDevices& devices, problemas::StderrHold& stderr_hold) {
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    devices.error = "standard input and output must be a terminal";
    return;
  }
  devices.speaker = problemas::OpenSpeaker(devices.clock);
  stderr_hold.DiscardSoFar();
  devices.terminal = problemas::Terminal::Open(devices.error);
  if (!devices.terminal) return;
  devices.terminal->SetHoldListener(devices.speaker.hold);
  devices.clock.SetSleeper(devices.terminal.get());
}

int RunGame() {
  int exit_code = 0;
  bool without_sound = false;
  std::string sound_problem;
  bool ascii_only = false;
  {
    problemas::StderrHold stderr_hold;
    RealDevices devices;
    ChooseDevices(devices, stderr_hold);
    if (!devices.terminal) {
      stderr_hold.Release();
      std::fprintf(stderr, "problemas: %s\n", devices.error.c_str());
      return 2;
    }
    try {
      problemas::TextScreen screen;
      problemas::Pc pc({screen, *devices.terminal, devices.clock, *devices.speaker.speaker, *devices.terminal});
      problemas::MainProgram program(pc);
      exit_code = program.Run();
    } catch (const problemas::TerminalInterrupted& interrupted) {
      exit_code = interrupted.ExitCode();
    }
    // Silent first, then the terminal back, then what standard error held.
    devices.terminal->SetHoldListener(nullptr);
    devices.speaker.speaker.reset();
    ascii_only = devices.terminal->AsciiOnly();
    devices.terminal->Close();
    devices.clock.SetSleeper(nullptr);
    stderr_hold.Release();
    without_sound = !devices.speaker.without_sound.empty();
    sound_problem = devices.speaker.without_sound;
  }
  if (ascii_only) std::fputs("problemas: the locale is not UTF-8, so the screen was drawn in plain ASCII\n", stderr);
  if (without_sound) std::fprintf(stderr, "problemas: the game played without sound: %s\n", sound_problem.c_str());
  return exit_code;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("problemas %s\n", PROBLEMAS_VERSION);
    return 0;
  }
  if (argc > 1) {
    std::fprintf(stderr, "problemas: unknown argument '%s'\n%s", argv[1], kUsage);
    return 2;
  }
  return RunGame();
}
