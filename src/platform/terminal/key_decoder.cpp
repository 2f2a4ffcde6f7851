#include "platform/terminal/key_decoder.hpp"

#include <curses.h>

#include "platform/cp437.hpp"
#include "platform/keyboard.hpp"
#include "platform/pc_key_codes.hpp"

namespace problemas {

namespace {

constexpr std::uint8_t kCtrlAtScan = 3;  // Ctrl+2 on the PC: the 0 byte as a key

// The keypad's key for the final byte of ESC O, if it is one.
const KeypadKey* KeypadKeyOf(char32_t final_byte) {
  if (final_byte == static_cast<char32_t>(kKeypadSeparator.final_byte)) return &kKeypadSeparator;
  for (const KeypadKey& key : kKeypadKeys) {
    if (final_byte == static_cast<char32_t>(key.final_byte)) return &key;
  }
  return nullptr;
}

}  // namespace

void KeyDecoder::LearnKeypadCodes(const std::function<int(const char* sequence)>& code_of) {
  keypad_codes_.clear();
  const auto learn = [&](const KeypadKey& key) {
    const char sequence[] = {'\033', 'O', key.final_byte, '\0'};
    const int code = code_of(sequence);
    if (code > 0) keypad_codes_.emplace_back(code, key.key);
  };
  for (const KeypadKey& key : kKeypadKeys) learn(key);
  learn(kKeypadSeparator);
}

void KeyDecoder::Extended(std::uint8_t scan_code) {
  keys_.push_back(0);
  keys_.push_back(scan_code);
}

void KeyDecoder::Plain(char32_t character) {
  if (character == 0) {
    Extended(kCtrlAtScan);
  } else if (character == 0x7F) {
    keys_.push_back(kBackspace);  // most terminals send DEL for the Backspace key
  } else if (character < 0x80) {
    keys_.push_back(static_cast<std::uint8_t>(character));
  } else if (const auto byte = UnicodeToCp437(character)) {
    keys_.push_back(*byte);
  }
  // A character that code page 437 lacks has no key on the PC: dropped.
}

void KeyDecoder::Character(char32_t character) {
  switch (state_) {
    case State::kPlain:
      if (character == kEscape) {
        state_ = State::kAfterEscape;
      } else {
        Plain(character);
      }
      return;
    case State::kAfterEscape:
      // ESC with "[" or "O" right behind it is a sequence the terminal library did not know: the keypad's
      // keys are read from it, any other is swallowed whole, so that none of its bytes reach the game as
      // keys.
      if (character == '[') {
        state_ = State::kInSequence;
        return;
      }
      if (character == 'O') {
        state_ = State::kAfterSs3;
        return;
      }
      keys_.push_back(kEscape);
      state_ = State::kPlain;
      Character(character);
      return;
    case State::kAfterSs3:
      if (const KeypadKey* key = KeypadKeyOf(character)) {
        keys_.push_back(key->key);
        state_ = State::kPlain;
        return;
      }
      state_ = State::kInSequence;
      Character(character);
      return;
    case State::kInSequence:
      if (character >= 0x20 && character <= 0x3F) return;  // parameters and intermediates
      state_ = State::kPlain;
      if (character >= 0x40 && character <= 0x7E) return;  // the final byte
      Character(character);                                 // broken off: this is a key of its own
      return;
  }
}

void KeyDecoder::KeyCode(int code) {
  if (state_ == State::kAfterEscape) keys_.push_back(kEscape);
  state_ = State::kPlain;
  for (const auto& [keypad_code, key] : keypad_codes_) {
    if (code == keypad_code) {
      keys_.push_back(key);
      return;
    }
  }
  switch (code) {
    case KEY_UP: Extended(scan::kUp); return;
    case KEY_DOWN: Extended(scan::kDown); return;
    case KEY_LEFT: Extended(scan::kLeft); return;
    case KEY_RIGHT: Extended(scan::kRight); return;
    // The keypad's corners where the description gives them bytes of their own, not the application
    // keypad's (those were learnt as its digits): the keys they are with NumLock off.
    case KEY_HOME:
    case KEY_A1: Extended(scan::kHome); return;
    case KEY_END:
    case KEY_C1: Extended(scan::kEnd); return;
    case KEY_PPAGE:
    case KEY_A3: Extended(scan::kPageUp); return;
    case KEY_NPAGE:
    case KEY_C3: Extended(scan::kPageDown); return;
    case KEY_IC: Extended(scan::kInsert); return;
    case KEY_DC: Extended(scan::kDelete); return;
    case KEY_BTAB: Extended(scan::kShiftTab); return;
    case KEY_ENTER: keys_.push_back(kEnter); return;
    case KEY_BACKSPACE: keys_.push_back(kBackspace); return;
    default: break;
  }
  // The terminal library numbers Shift+F1..F12 as F13..F24.
  if (code >= KEY_F(1) && code <= KEY_F(12)) {
    Extended(scan::FunctionKey(code - KEY_F(0), false, false));
  } else if (code >= KEY_F(13) && code <= KEY_F(24)) {
    Extended(scan::FunctionKey(code - KEY_F(12), true, false));
  }
  // Any other key (a mouse report, a modified key the PC had no code for) is ignored.
}

void KeyDecoder::InputDrained() {
  if (state_ == State::kAfterEscape) keys_.push_back(kEscape);
  state_ = State::kPlain;
}

}  // namespace problemas
