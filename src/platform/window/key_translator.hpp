#pragma once
// Turns the window's key and text events into the PC's key stream, the same bytes the terminal gives. No
// I/O: the window feeds it, the tests and the fuzzer feed it.

#include <SDL_events.h>

#include <cstdint>
#include <deque>
#include <string_view>

namespace problemas {

// What a key asks of the window beyond the key stream.
enum class KeyAction { kNone, kInterrupt, kToggleFullScreen };

class KeyTranslator {
 public:
  explicit KeyTranslator(std::deque<std::uint8_t>& keys) : keys_(keys) {}

  // Any event; only key presses and typed text add keys.
  KeyAction Event(const SDL_Event& event);
  // A key press: the keys that type no text (ESC, Enter, Backspace, Tab, the extended keys, the keypad
  // without NumLock). Ctrl+C asks to end the program, Alt+Enter to switch full screen.
  KeyAction KeyDown(const SDL_Keysym& key);
  // Typed text, UTF-8: each character that code page 437 has, as its byte; any other is dropped, and so are
  // control characters, whose keys come through KeyDown.
  void Text(std::string_view utf8);

 private:
  void Extended(std::uint8_t scan_code);

  std::deque<std::uint8_t>& keys_;
};

}  // namespace problemas
