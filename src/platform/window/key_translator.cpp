#include "platform/window/key_translator.hpp"

#include <cstring>

#include "platform/cp437.hpp"
#include "platform/keyboard.hpp"
#include "platform/pc_key_codes.hpp"

namespace problemas {

namespace {

constexpr std::uint8_t kNoKey = 255;

// The extended key of a navigation key, on its own block or on the keypad without NumLock.
std::uint8_t NavigationScan(SDL_Scancode code, bool numlock) {
  switch (code) {
    case SDL_SCANCODE_UP: return scan::kUp;
    case SDL_SCANCODE_DOWN: return scan::kDown;
    case SDL_SCANCODE_LEFT: return scan::kLeft;
    case SDL_SCANCODE_RIGHT: return scan::kRight;
    case SDL_SCANCODE_HOME: return scan::kHome;
    case SDL_SCANCODE_END: return scan::kEnd;
    case SDL_SCANCODE_PAGEUP: return scan::kPageUp;
    case SDL_SCANCODE_PAGEDOWN: return scan::kPageDown;
    case SDL_SCANCODE_INSERT: return scan::kInsert;
    case SDL_SCANCODE_DELETE: return scan::kDelete;
    default: break;
  }
  // With NumLock the keypad types its digits and point as text.
  if (numlock) return kNoKey;
  switch (code) {
    case SDL_SCANCODE_KP_8: return scan::kUp;
    case SDL_SCANCODE_KP_2: return scan::kDown;
    case SDL_SCANCODE_KP_4: return scan::kLeft;
    case SDL_SCANCODE_KP_6: return scan::kRight;
    case SDL_SCANCODE_KP_7: return scan::kHome;
    case SDL_SCANCODE_KP_1: return scan::kEnd;
    case SDL_SCANCODE_KP_9: return scan::kPageUp;
    case SDL_SCANCODE_KP_3: return scan::kPageDown;
    case SDL_SCANCODE_KP_0: return scan::kInsert;
    case SDL_SCANCODE_KP_PERIOD: return scan::kDelete;
    default: return kNoKey;
  }
}

std::uint8_t FunctionKeyScan(SDL_Scancode code, bool shift, bool alt) {
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F10) return scan::FunctionKey(code - SDL_SCANCODE_F1 + 1, shift, alt);
  if (code == SDL_SCANCODE_F11) return scan::FunctionKey(11, shift, alt);
  if (code == SDL_SCANCODE_F12) return scan::FunctionKey(12, shift, alt);
  return kNoKey;
}

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

// The PC's scan code for Alt with the key that types this character (a letter in either case, a digit,
// "-" or "="), by the rows of the PC keyboard; kNoKey for any other.
std::uint8_t AltScan(SDL_Keycode sym) {
  const std::uint8_t chord = sym >= 0 && sym < 0x80 ? scan::AltChord(static_cast<char32_t>(sym)) : 0;
  return chord != 0 ? chord : kNoKey;
}

// The code point of the UTF-8 sequence at text[i], moving i past it; nullopt for a malformed sequence,
// past whose first byte i then moves.
std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
  const unsigned char lead = byte(i++);
  if (lead < 0x80) return lead;
  int extra = 0;
  char32_t code_point = 0;
  char32_t smallest = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, code_point = lead & 0x1F, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, code_point = lead & 0x0F, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, code_point = lead & 0x07, smallest = 0x10000;
  } else {
    return std::nullopt;
  }
  if (i + static_cast<std::size_t>(extra) > text.size()) return std::nullopt;
  for (int k = 0; k < extra; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return std::nullopt;
    code_point = (code_point << 6) | (byte(i + k) & 0x3F);
  }
  if (code_point < smallest || code_point > 0x10FFFF || (code_point >= 0xD800 && code_point <= 0xDFFF)) {
    return std::nullopt;
  }
  i += static_cast<std::size_t>(extra);
  return code_point;
}

}  // namespace

void KeyTranslator::Extended(std::uint8_t scan_code) {
  keys_.push_back(0);
  keys_.push_back(scan_code);
}

KeyAction KeyTranslator::KeyDown(const SDL_Keysym& key) {
  SettleChord();
  chord_.reset();
  const bool ctrl = (key.mod & KMOD_CTRL) != 0;
  const bool alt = (key.mod & KMOD_ALT) != 0;
  const bool shift = (key.mod & KMOD_SHIFT) != 0;
  const bool numlock = (key.mod & KMOD_NUM) != 0;
  if (ctrl && key.sym == SDLK_c) return KeyAction::kInterrupt;
  switch (key.scancode) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      if (alt) return KeyAction::kToggleFullScreen;
      keys_.push_back(kEnter);
      return KeyAction::kNone;
    case SDL_SCANCODE_ESCAPE: keys_.push_back(kEscape); return KeyAction::kNone;
    case SDL_SCANCODE_BACKSPACE: keys_.push_back(kBackspace); return KeyAction::kNone;
    case SDL_SCANCODE_TAB:
      if (shift) {
        Extended(scan::kShiftTab);
      } else {
        keys_.push_back(kTab);
      }
      return KeyAction::kNone;
    default: break;
  }
  std::uint8_t scan_code = NavigationScan(key.scancode, numlock);
  if (scan_code == kNoKey) scan_code = FunctionKeyScan(key.scancode, shift, alt && !ctrl);
  if (scan_code != kNoKey) {
    Extended(scan_code);
    return KeyAction::kNone;
  }
  if (alt && !ctrl) {
    const std::uint8_t alt_scan = AltScan(key.sym);
    if (alt_scan != kNoKey) {
      // Whether it is a chord shows in the text the press types, if any: the key's own character, or
      // another one where the right Alt is AltGr ("@" from AltGr+2). Settled by the next event.
      chord_ = Chord{alt_scan, AsciiLower(static_cast<char>(key.sym)), false};
    }
  }
  return KeyAction::kNone;
}

void KeyTranslator::SettleChord() {
  if (chord_ && !chord_->given) {
    Extended(chord_->scan_code);
    chord_->given = true;
  }
}

bool KeyTranslator::TextOfChord(std::string_view utf8) {
  if (!chord_) return false;
  const Chord chord = *chord_;
  chord_.reset();
  // With Shift too the chord types its letter, in capitals.
  const bool own = utf8.size() == 1 && AsciiLower(utf8[0]) == chord.character;
  if (!own) {
    // AltGr typed a character: that is the key. (A chord already given when this text came late stays.)
    return false;
  }
  if (!chord.given) Extended(chord.scan_code);
  return true;
}

void KeyTranslator::EventsDrained() { SettleChord(); }

void KeyTranslator::Text(std::string_view utf8) {
  if (TextOfChord(utf8)) return;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::optional<char32_t> code_point = NextCodePoint(utf8, i);
    if (!code_point || *code_point < 0x20 || *code_point == 0x7F || (*code_point >= 0x80 && *code_point < 0xA0)) {
      continue;
    }
    const std::optional<std::uint8_t> byte = UnicodeToCp437(*code_point);
    // The glyphs of the bytes below 32 would read as control keys (a typed note as Enter): dropped.
    if (byte && *byte >= 0x20) keys_.push_back(*byte);
  }
}

KeyAction KeyTranslator::Event(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN: return KeyDown(event.key.keysym);
    case SDL_TEXTINPUT:
      Text(std::string_view(event.text.text, strnlen(event.text.text, sizeof event.text.text)));
      return KeyAction::kNone;
    default: return KeyAction::kNone;
  }
}

}  // namespace problemas
