#include "platform/web/page_keys.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace problemas {
namespace {

// One bit for each modifier, so that they combine with |. The enum is unscoped, which makes kAlt |
// kShift a plain int, 5, that fits KeyCase's held.
enum Held { kNone = 0, kShift = 1, kCtrl = 2, kAlt = 4, kMeta = 8, kAltGraph = 16 };

struct KeyCase {
  std::u32string key;
  // The key's place, whatever the layout types there. Alt chords go by it: "a" at KeyQ gives 0, 16
  // but at KeyA 0, 30. The screen re-reading key is known by either: L at KeyO and Ò at KeyL both
  // count.
  std::u32string code;
  int held;
  // The stream's whole content after the press, so a byte too many fails as well as one missing.
  std::vector<std::uint8_t> bytes;
  DomKeyUse use;
};

// Names a failed case by its key and the sum of its modifier bits: Alt and Shift with L give "L
// (5)".
std::string Describe(const KeyCase& c) {
  std::string text;
  // Below 0x80 a code point fits one char unchanged; the cast would mangle a higher one, so "ç"
  // shows as '?'.
  for (const char32_t point : c.key) text += point < 0x80 ? static_cast<char>(point) : '?';
  return text + " (" + std::to_string(c.held) + ")";
}

TEST(PageKeysTest, KeyPressesGiveTheWindowsKeyStream) {
  constexpr auto kGame = DomKeyUse::kGame;
  constexpr auto kBrowsers = DomKeyUse::kBrowsers;
  const std::vector<KeyCase> cases = {
      // Typed characters through code page 437.
      {U"a", U"KeyA", kNone, {'a'}, kGame},
      {U"A", U"KeyA", kShift, {'A'}, kGame},
      {U" ", U"Space", kNone, {' '}, kGame},
      {U"ç", U"Semicolon", kNone, {135}, kGame},
      {U"£", U"Digit3", kShift, {156}, kGame},
      {U"€", U"KeyE", kAltGraph, {}, kBrowsers},  // not in code page 437
      {U"♪", U"KeyX", kNone, {}, kBrowsers},      // byte 13's glyph would read as Enter
      // The keys that type no text.
      {U"Enter", U"Enter", kNone, {13}, kGame},
      {U"Enter", U"NumpadEnter", kNone, {13}, kGame},
      {U"Escape", U"Escape", kNone, {27}, kGame},
      {U"Backspace", U"Backspace", kNone, {8}, kGame},
      {U"Tab", U"Tab", kNone, {}, kBrowsers},  // the page's controls are reached by it
      {U"Tab", U"Tab", kShift, {}, kBrowsers},
      {U"ArrowUp", U"ArrowUp", kNone, {0, 72}, kGame},
      {U"ArrowDown", U"ArrowDown", kNone, {0, 80}, kGame},
      {U"ArrowLeft", U"ArrowLeft", kNone, {0, 75}, kGame},
      {U"ArrowRight", U"ArrowRight", kCtrl, {0, 77}, kGame},
      {U"Home", U"Home", kNone, {0, 71}, kGame},
      {U"End", U"End", kNone, {0, 79}, kGame},
      {U"PageUp", U"PageUp", kNone, {0, 73}, kGame},
      {U"PageDown", U"PageDown", kNone, {0, 81}, kGame},
      {U"Insert", U"Insert", kNone, {0, 82}, kGame},
      {U"Delete", U"Delete", kNone, {0, 83}, kGame},
      {U"F1", U"F1", kNone, {0, 59}, kGame},
      {U"F5", U"F5", kNone, {0, 63}, kGame},
      {U"F10", U"F10", kNone, {0, 68}, kGame},
      {U"F11", U"F11", kNone, {0, 133}, kGame},
      {U"F12", U"F12", kNone, {0, 134}, kGame},
      {U"F1", U"F1", kShift, {0, 84}, kGame},
      {U"F10", U"F10", kShift, {0, 93}, kGame},
      {U"F11", U"F11", kShift, {0, 135}, kGame},
      {U"F12", U"F12", kShift, {0, 136}, kGame},
      {U"F1", U"F1", kAlt, {0, 104}, kGame},
      {U"F11", U"F11", kAlt, {0, 139}, kGame},
      {U"F12", U"F12", kAlt | kShift, {0, 140}, kGame},
      {U"F13", U"F13", kNone, {}, kBrowsers},
      // The keypad: digits with NumLock, the navigation keys without.
      {U"8", U"Numpad8", kNone, {'8'}, kGame},
      {U"ArrowUp", U"Numpad8", kNone, {0, 72}, kGame},
      {U"Home", U"Numpad7", kNone, {0, 71}, kGame},
      {U"Delete", U"NumpadDecimal", kNone, {0, 83}, kGame},
      {U"Insert", U"Numpad0", kNone, {0, 82}, kGame},
      {U"Clear", U"Numpad5", kNone, {}, kBrowsers},
      {U"+", U"NumpadAdd", kNone, {'+'}, kGame},
      // Alt chords by the key's place, whatever the layout types there.
      {U"q", U"KeyQ", kAlt, {0, 16}, kGame},
      {U"p", U"KeyP", kAlt, {0, 25}, kGame},
      {U"a", U"KeyQ", kAlt, {0, 16}, kGame},  // a French keyboard's A lies where Q is
      {U"a", U"KeyA", kAlt, {0, 30}, kGame},
      {U"l", U"KeyL", kAlt, {0, 38}, kGame},
      {U"z", U"KeyZ", kAlt, {0, 44}, kGame},
      {U"m", U"KeyM", kAlt, {0, 50}, kGame},
      {U"1", U"Digit1", kAlt, {0, 120}, kGame},
      {U"9", U"Digit9", kAlt, {0, 128}, kGame},
      {U"0", U"Digit0", kAlt, {0, 129}, kGame},
      {U"-", U"Minus", kAlt, {0, 130}, kGame},
      {U"=", U"Equal", kAlt, {0, 131}, kGame},
      {U",", U"Comma", kAlt, {}, kBrowsers},
      {U"Enter", U"Enter", kAlt, {}, DomKeyUse::kToggleFullScreen},
      // The re-reading keys push nothing, whatever the layout or the system types for them; beside them
      // the chords stay the game's.
      {U"L", U"KeyL", kAlt | kShift, {}, DomKeyUse::kReadScreen},
      {U"j", U"KeyJ", kAlt | kShift, {}, DomKeyUse::kReadBoard},
      {U"U", U"KeyU", kAlt | kShift, {}, DomKeyUse::kReadLast},
      {U"Ò", U"KeyL", kAlt | kShift, {}, DomKeyUse::kReadScreen},  // a Mac's Option+Shift+L
      {U"L", U"KeyO", kAlt | kShift, {}, DomKeyUse::kReadScreen},  // L where another layout has O
      {U"L", U"KeyL", kCtrl | kAlt | kShift, {}, kBrowsers},
      {U"K", U"KeyK", kAlt | kShift, {0, 37}, kGame},
      // AltGr types its character; Ctrl and the system key with a character are the browser's.
      {U"@", U"KeyQ", kCtrl | kAlt | kAltGraph, {'@'}, kGame},
      {U"r", U"KeyR", kCtrl, {}, kBrowsers},
      {U"c", U"KeyC", kMeta, {}, kBrowsers},
      // Keys that are not keys of the game.
      {U"Shift", U"ShiftLeft", kShift, {}, kBrowsers},
      {U"Dead", U"BracketLeft", kNone, {}, kBrowsers},
      {U"Unidentified", U"", kNone, {}, kBrowsers},
  };
  for (const KeyCase& c : cases) {
    KeyStream keys{KeyStream::kUnbounded};
    DomKeyPress press;
    press.key = c.key;
    press.code = c.code;
    press.shift = (c.held & kShift) != 0;
    press.ctrl = (c.held & kCtrl) != 0;
    press.alt = (c.held & kAlt) != 0;
    press.meta = (c.held & kMeta) != 0;
    press.alt_graph = (c.held & kAltGraph) != 0;
    EXPECT_EQ(TranslatePageKey(press, keys), c.use) << Describe(c);
    EXPECT_EQ(keys.PopAll(), c.bytes) << Describe(c);
  }
}

TEST(PageKeysTest, KeysQueueInTheOrderPressed) {
  KeyStream keys{KeyStream::kUnbounded};
  // Only the first element spells out its type; the bare braces after it cannot be deduced and
  // take the same one.
  for (const auto& [key, code] : {std::pair<std::u32string_view, std::u32string_view>{U"s", U"KeyS"},
                                  {U"ArrowLeft", U"ArrowLeft"},
                                  {U"Escape", U"Escape"},
                                  {U"N", U"KeyN"}}) {
    // No modifier is set here, not even for "N": its capital comes from the key's text.
    DomKeyPress press;
    press.key = key;
    press.code = code;
    TranslatePageKey(press, keys);
  }
  // Four presses make five bytes: the arrow's 0 and 75 must stay together, or the 75 would read as
  // a letter K.
  EXPECT_EQ(keys.PopAll(), (std::vector<std::uint8_t>{'s', 0, 75, 27, 'N'}));
}

}  // namespace
}  // namespace problemas
