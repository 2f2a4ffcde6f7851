#include "platform/window/window_keys.hpp"

#include <cstring>

#include "platform/key_names.hpp"
#include "platform/keyboard.hpp"
#include "platform/pc_key_codes.hpp"

namespace problemas {

namespace {

constexpr std::uint8_t kNoKey = 255;

// The keypad's key of a scan code, for the keys it gives with NumLock off.
char KeypadKeyOf(SDL_Scancode code) {
  if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9)
    return static_cast<char>('1' + (code - SDL_SCANCODE_KP_1));
  if (code == SDL_SCANCODE_KP_0) return '0';
  if (code == SDL_SCANCODE_KP_PERIOD) return '.';
  return 0;
}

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
  return KeypadNavigationScan(KeypadKeyOf(code)).value_or(kNoKey);
}

std::uint8_t FunctionKeyScan(SDL_Scancode code, bool shift, bool alt) {
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F10)
    return scan::FunctionKey(code - SDL_SCANCODE_F1 + 1, shift, alt);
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

}  // namespace

KeyAction WindowKeys::KeyDown(const SDL_Keysym& key) {
  SettleChord();
  chord_.reset();
  swallowed_ = 0;
  const bool ctrl = (key.mod & KMOD_CTRL) != 0;
  const bool alt = (key.mod & KMOD_ALT) != 0;
  const bool shift = (key.mod & KMOD_SHIFT) != 0;
  const bool numlock = (key.mod & KMOD_NUM) != 0;
  if (ctrl && key.sym == SDLK_c) return KeyAction::kInterrupt;
  if (reread_keys_ && alt && shift && !ctrl && key.sym >= SDLK_a && key.sym <= SDLK_z) {
    if (const std::optional<Reread> reread = RereadOfLetter(static_cast<char32_t>(key.sym))) {
      last_reread_ = *reread;
      swallowed_ = static_cast<char>(key.sym);
      return KeyAction::kReread;
    }
  }
  switch (key.scancode) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      if (alt) return KeyAction::kToggleFullScreen;
      keys_.PushCharacter(kEnter);
      return KeyAction::kNone;
    case SDL_SCANCODE_ESCAPE: keys_.PushCharacter(kEscape); return KeyAction::kNone;
    case SDL_SCANCODE_BACKSPACE: keys_.PushCharacter(kBackspace); return KeyAction::kNone;
    case SDL_SCANCODE_TAB:
      if (shift) {
        keys_.PushExtended(scan::kShiftTab);
      } else {
        keys_.PushCharacter(kTab);
      }
      return KeyAction::kNone;
    default: break;
  }
  std::uint8_t scan_code = NavigationScan(key.scancode, numlock);
  if (scan_code == kNoKey) scan_code = FunctionKeyScan(key.scancode, shift, alt && !ctrl);
  if (scan_code != kNoKey) {
    keys_.PushExtended(scan_code);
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

void WindowKeys::SettleChord() {
  if (chord_ && !chord_->given) {
    keys_.PushExtended(chord_->scan_code);
    chord_->given = true;
  }
}

bool WindowKeys::TextOfChord(std::string_view utf8) {
  if (!chord_) return false;
  const Chord chord = *chord_;
  chord_.reset();
  // With Shift too the chord types its letter, in capitals.
  const bool own = utf8.size() == 1 && AsciiLower(utf8[0]) == chord.character;
  if (!own) {
    // AltGr typed a character: that is the key. (A chord already given when this text came late stays.)
    return false;
  }
  if (!chord.given) keys_.PushExtended(chord.scan_code);
  return true;
}

void WindowKeys::EventsDrained() { SettleChord(); }

void WindowKeys::Text(std::string_view utf8) {
  if (swallowed_ != 0) {
    const char letter = swallowed_;
    swallowed_ = 0;
    if (utf8.size() == 1 && AsciiLower(utf8[0]) == letter) return;
  }
  if (TextOfChord(utf8)) return;
  PushTypedText(utf8, keys_);
}

KeyAction WindowKeys::Event(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN: return KeyDown(event.key.keysym);
    case SDL_TEXTINPUT:
      Text(std::string_view(event.text.text, strnlen(event.text.text, sizeof event.text.text)));
      return KeyAction::kNone;
    default: return KeyAction::kNone;
  }
}

}  // namespace problemas
