#pragma once
// Turns the window's key and text events into the PC's key stream, the same bytes the terminal gives. No
// I/O: the window feeds it, the tests and the fuzzer feed it.

#include <SDL_events.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/key_stream.hpp"
#include "platform/reread_keys.hpp"

namespace problemas {

// What a key asks of the window beyond the key stream.
enum class KeyAction { kNone, kInterrupt, kToggleFullScreen, kReread };

class WindowKeys {
 public:
  explicit WindowKeys(KeyStream& keys) : keys_(keys) {}

  // While the screen is narrated, Alt+Shift with L, J or U re-reads (KeyAction::kReread, which
  // LastReread names) and never reaches the key stream, nor does the letter it types.
  void SetRereadKeys(bool on) { reread_keys_ = on; }
  Reread LastReread() const { return last_reread_; }

  // Any event; only key presses and typed text add keys.
  KeyAction Event(const SDL_Event& event);
  // A key press: the keys that type no text (ESC, Enter, Backspace, Tab, the extended keys, the keypad
  // without NumLock) and the Alt chords. Ctrl+C asks to end the program, Alt+Enter to switch full screen.
  KeyAction KeyDown(const SDL_Keysym& key);
  // Typed text, UTF-8: each character that code page 437 has, as its byte; any other is dropped, and so are
  // control characters, whose keys come through KeyDown. The text of an Alt chord is the chord.
  void Text(std::string_view utf8);
  // The events waiting have all been handled: an Alt chord that typed no text is given now.
  void EventsDrained();

 private:
  // Alt with a letter, a digit, "-" or "=": 0 and the PC's Alt scan code, unless the press types another
  // character (AltGr); the text event that may follow its press decides.
  struct Chord {
    std::uint8_t scan_code;
    char character;  // what the key types without Alt, in lower case
    bool given;      // already in the key stream
  };

  // Gives a chord still waiting for its text.
  void SettleChord();
  // True when the text is the waiting chord's own, which is then given.
  bool TextOfChord(std::string_view utf8);

  KeyStream& keys_;
  std::optional<Chord> chord_;
  bool reread_keys_ = false;
  Reread last_reread_ = Reread::kScreen;
  char swallowed_ = 0;  // the letter of the re-reading key just pressed, whose text is not a key
};

}  // namespace problemas
