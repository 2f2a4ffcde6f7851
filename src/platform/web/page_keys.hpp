#pragma once
// Turns the page's key presses (the browser's KeyboardEvent) into the PC's key stream, the same bytes the
// window and the terminal give. No browser: the page feeds it, the tests feed it.

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/key_stream.hpp"
#include "platform/reread_keys.hpp"

namespace problemas {

// What the browser says of one key press: `key` is what the key means under the layout and NumLock
// ("a", "A", "Enter", "ArrowUp", "8" on the keypad with NumLock, "ArrowUp" there without), `code` is
// where it lies ("KeyA", "Numpad8"), both as code points.
struct DomKeyPress {
  std::u32string_view key;
  std::u32string_view code;
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool meta = false;
  bool alt_graph = false;  // AltGr: its characters are typed text, not Alt chords
};

// What the key asks of the page.
enum class DomKeyUse {
  kBrowsers,          // no key of the game: the browser may do with it what it does
  kGame,              // keys went into the stream; the browser must not also act on it
  kToggleFullScreen,  // Alt+Enter
  // The re-reading keys, which never reach the game: the whole screen again (Alt+Shift+L), the board
  // (Alt+Shift+J), what was last told (Alt+Shift+U).
  kReadScreen,
  kReadBoard,
  kReadLast,
};

// The page's use of a re-reading key, and back; none for a use that re-reads nothing.
constexpr DomKeyUse UseOfReread(Reread reread) {
  switch (reread) {
    case Reread::kScreen: return DomKeyUse::kReadScreen;
    case Reread::kBoard: return DomKeyUse::kReadBoard;
    case Reread::kLastUtterance: return DomKeyUse::kReadLast;
  }
  return DomKeyUse::kBrowsers;
}
constexpr std::optional<Reread> RereadOfUse(DomKeyUse use) {
  switch (use) {
    case DomKeyUse::kReadScreen: return Reread::kScreen;
    case DomKeyUse::kReadBoard: return Reread::kBoard;
    case DomKeyUse::kReadLast: return Reread::kLastUtterance;
    default: return std::nullopt;
  }
}

// Pushes the key into the stream (a key that does not fit is dropped, and the press is still the game's): a typed
// character that code page 437 has as its byte; Esc 27, Enter 13, Backspace 8 (Tab is the browser's); the navigation
// keys, F1..F12 (Shift for the shifted codes) and the keypad without NumLock as 0 and the scan code; Alt with a letter,
// a digit, "-" or "=" as 0 and the PC's Alt code of that key's place. Alt+Shift with L, J or U re-reads and pushes
// nothing: by the letter typed, or by the key's place where the layout types no letter there (a Mac's Option).
DomKeyUse TranslatePageKey(const DomKeyPress& press, KeyStream& keys);

}  // namespace problemas
