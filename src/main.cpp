// problemas: five logic problems on an 80 x 25 PC text screen.

#include <cstdio>
#include <cstring>

#include "pc/pc.hpp"
#include "platform/ending_signals.hpp"
#include "platform/text_screen.hpp"
#include "program/main_program.hpp"
#include "real_devices.hpp"

namespace {

constexpr const char* kUsage =
    "Usage: problemas [--help | --version]\n"
    "Five logic problems on an 80 x 25 text screen, with PC-speaker sound.\n"
    "Start it without arguments in a terminal of at least 80 columns and 25 rows.\n";

int RunGame() {
  int exit_code = 0;
  int ending_signal = 0;
  problemas::RealDevices devices;
  if (!devices.Ready()) {
    std::fprintf(stderr, "problemas: %s\n", devices.Error().c_str());
    return 2;
  }
  try {
    problemas::TextScreen screen;
    problemas::Pc pc(devices.ForPc(screen));
    problemas::MainProgram program(pc);
    exit_code = program.Run();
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
