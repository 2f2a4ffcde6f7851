// problemas in a web page: the same program on the page's devices (the canvas, the page's keys, the
// browser's audio and a clock that keeps its schedule against the browser's timers).

#include <emscripten.h>

#include <chrono>
#include <exception>

#include "page_devices.hpp"
#include "pc/pc.hpp"
#include "platform/text_screen.hpp"
#include "platform/translation.hpp"
#include "program/main_program.hpp"
#include "program/run_memory.hpp"

// The bodies are JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(void, page_ended, (int exit_code), { Module.page.ended(exit_code); });
EM_JS(void, page_failed, (const char* message), { Module.page.failed(UTF8ToString(message)); });
// clang-format on

namespace {

const problemas::PageDevices* the_devices = nullptr;

}  // namespace

extern "C" {

// The program's clock, for whoever looks from outside (a test): it stands still while the page is hidden.
EMSCRIPTEN_KEEPALIVE double problemas_clock_ms() {
  return the_devices != nullptr ? static_cast<double>(the_devices->Clock().Now()) : 0.0;
}

// The lag the program's clock gave up on so far: the page stalled longer than the clock catches up on
// (a loaded machine), time that passed for the browser and not for the program.
EMSCRIPTEN_KEEPALIVE double problemas_clock_dropped_ms() {
  return the_devices != nullptr ? std::chrono::duration<double, std::milli>(the_devices->Clock().Dropped()).count()
                                : 0.0;
}

}  // extern "C"

int main() {
  // Before anything is shown: the whole run is in the page's language.
  problemas::SetLanguage(problemas::PageLanguage());
  // Lives as long as the page: the run ends, the page stays.
  static problemas::PageDevices devices;
  the_devices = &devices;
  static problemas::PageKeptText kept;
  static problemas::RunMemory memory(kept);
  memory.SetNoticeListener(problemas::PageNotice);
  const problemas::RunStart start =
      problemas::PageAsksToContinue() ? problemas::RunStart::kContinued : problemas::RunStart::kOpening;
  problemas::TextScreen screen;
  try {
    const int exit_code = devices.Play(screen, [start](problemas::Devices parts) {
      problemas::Pc pc(parts);
      problemas::MainProgram program(pc);
      return program.Run(&memory, start);
    });
    page_ended(exit_code);
  } catch (const std::exception& error) {
    page_failed(error.what());
  } catch (...) {
    page_failed("the program stopped on an unexpected error");
  }
  return 0;
}
