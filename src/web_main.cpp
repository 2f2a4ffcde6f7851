// problemas in a web page: the same program on the page's devices (the canvas, the page's keys, the
// browser's audio and a clock that keeps its schedule against the browser's timers).

#include <emscripten.h>

#include <exception>

#include "page_devices.hpp"
#include "pc/pc.hpp"
#include "platform/cp437.hpp"
#include "platform/text_screen.hpp"
#include "program/main_program.hpp"

// The bodies are JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(void, page_ended, (int exit_code), { Module.page.ended(exit_code); });
EM_JS(void, page_failed, (const char* message), { Module.page.failed(UTF8ToString(message)); });
// clang-format on

namespace {

const problemas::PageDevices* the_devices = nullptr;
const problemas::TextScreen* the_screen = nullptr;

}  // namespace

extern "C" {

// The program's clock, for whoever looks from outside (a test): it stands still while the page is hidden.
EMSCRIPTEN_KEEPALIVE double problemas_clock_ms() {
  return the_devices != nullptr ? static_cast<double>(the_devices->Clock().Now()) : 0.0;
}

// The screen's text as UTF-8, a line a row, for the canvas's text alternative.
EMSCRIPTEN_KEEPALIVE const char* problemas_screen_text() {
  static std::string text;
  text.clear();
  if (the_screen == nullptr) return text.c_str();
  for (int row = 0; row < problemas::TextScreen::kRows; ++row) {
    for (int column = 0; column < problemas::TextScreen::kColumns; ++column) {
      text += problemas::Cp437ToUtf8(the_screen->At(row, column).glyph);
    }
    text += '\n';
  }
  return text.c_str();
}

}  // extern "C"

int main() {
  // Lives as long as the page: the run ends, the page stays.
  static problemas::PageDevices devices;
  the_devices = &devices;
  problemas::TextScreen screen;
  the_screen = &screen;
  try {
    const int exit_code = devices.Play(screen, [](problemas::Devices parts) {
      problemas::Pc pc(parts);
      problemas::MainProgram program(pc);
      return program.Run();
    });
    page_ended(exit_code);
  } catch (const std::exception& error) {
    page_failed(error.what());
  } catch (...) {
    page_failed("the program stopped on an unexpected error");
  }
  return 0;
}
