// problemas: five logic problems on an 80 x 25 PC text screen.

#include <cstdio>
#include <cstring>

#include "platform/audio/silent_speaker.hpp"
#include "platform/real_clock.hpp"
#include "platform/terminal/stdin_keyboard.hpp"
#include "platform/text_screen.hpp"
#include "shell/main_program.hpp"
#include "shell/pc.hpp"

namespace {

constexpr const char* kUsage =
    "Usage: problemas [--help | --version]\n"
    "Five logic problems on an 80 x 25 text screen, with PC-speaker sound.\n"
    "Start it without arguments in a terminal of at least 80 columns and 25 rows.\n";

int RunGame() {
  problemas::TextScreen screen;
  problemas::StdinKeyboard keyboard;
  problemas::RealClock clock;
  problemas::SilentSpeaker speaker;
  problemas::NullDisplay display;
  problemas::Pc pc({screen, keyboard, clock, speaker, display});
  problemas::MainProgram program(pc);
  return program.Run();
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
