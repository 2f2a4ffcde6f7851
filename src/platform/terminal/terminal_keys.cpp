#include "platform/terminal/terminal_keys.hpp"

#include <curses.h>

#include <array>
#include <optional>
#include <string_view>

#include "platform/key_names.hpp"
#include "platform/keyboard.hpp"
#include "platform/pc_key_codes.hpp"
#include "platform/text_screen.hpp"

namespace problemas {

namespace {

constexpr std::uint8_t kCtrlAtScan = 3;  // Ctrl+2 on the PC: the 0 byte as a key
// "<" and three numbers of at most four digits (a terminal of 9999 columns), and their separators.
constexpr std::size_t kLongestNumber = 4;
constexpr std::size_t kLongestReport = 1 + 3 * kLongestNumber + 2;
// The modifier bits of a mouse report's button: Shift, Meta, Ctrl. A click with them is still a click.
constexpr int kReportModifiers = 4 | 8 | 16;

// The three numbers of an SGR mouse report's parameters ("<0;12;5"), if they are that.
std::optional<std::array<int, 3>> ReportNumbers(std::string_view parameters) {
  if (parameters.empty() || parameters[0] != '<') return std::nullopt;
  std::array<int, 3> numbers{};
  std::size_t at = 1;
  for (std::size_t n = 0; n < numbers.size(); ++n) {
    if (n > 0) {
      if (at >= parameters.size() || parameters[at] != ';') return std::nullopt;
      ++at;
    }
    const std::size_t first = at;
    while (at < parameters.size() && parameters[at] >= '0' && parameters[at] <= '9') {
      // More digits than a terminal has columns: no report of ours, and no number that could overflow.
      if (at - first == kLongestNumber) return std::nullopt;
      numbers[n] = numbers[n] * 10 + (parameters[at] - '0');
      ++at;
    }
    if (at == first) return std::nullopt;
  }
  if (at != parameters.size()) return std::nullopt;
  return numbers;
}

// The keypad's key for the final byte of ESC O, if it is one.
const KeypadKey* KeypadKeyOf(char32_t final_byte) {
  if (final_byte == static_cast<char32_t>(kKeypadSeparator.final_byte)) return &kKeypadSeparator;
  for (const KeypadKey& key : kKeypadKeys) {
    if (final_byte == static_cast<char32_t>(key.final_byte)) return &key;
  }
  return nullptr;
}

}  // namespace

void TerminalKeys::LearnKeypadCodes(const std::function<int(const char* sequence)>& code_of) {
  keypad_codes_.clear();
  const auto learn = [&](const KeypadKey& key) {
    const char sequence[] = {'\033', 'O', key.final_byte, '\0'};
    const int code = code_of(sequence);
    if (code > 0) keypad_codes_.emplace_back(code, key.key);
  };
  for (const KeypadKey& key : kKeypadKeys) learn(key);
  learn(kKeypadSeparator);
}

void TerminalKeys::Plain(char32_t character) {
  if (character == 0) {
    keys_.PushExtended(kCtrlAtScan);
  } else if (character == 0x7F) {
    keys_.PushCharacter(kBackspace);  // most terminals send DEL for the Backspace key
  } else if (character < 0x20) {
    keys_.PushCharacter(static_cast<std::uint8_t>(character));  // Enter, Tab, Ctrl with a letter
  } else if (const auto byte = TypedCharacterByte(character)) {
    keys_.PushCharacter(*byte);
  }
  // A character that code page 437 lacks has no key on the PC: dropped.
}

void TerminalKeys::SequenceEnded(char32_t final_byte) {
  // A press ends in "M", its release in "m"; motion and the wheel set bits above the button's.
  if (final_byte != U'M') return;
  const auto numbers = ReportNumbers(parameters_);
  if (!numbers) return;
  const auto [button, column, row] = *numbers;
  if ((button & ~kReportModifiers) != 0) return;  // the left button's press, nothing else
  const int screen_row = row - 1 - top_;
  const int screen_column = column - 1 - left_;
  if (screen_row < 0 || screen_row >= TextScreen::kRows || screen_column < 0 || screen_column >= TextScreen::kColumns)
    return;
  keys_.Click(screen_row, screen_column);
}

void TerminalKeys::Character(char32_t character) {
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
        parameters_.clear();
        return;
      }
      if (character == 'O') {
        state_ = State::kAfterSs3;
        return;
      }
      keys_.PushCharacter(kEscape);
      state_ = State::kPlain;
      Character(character);
      return;
    case State::kAfterSs3:
      if (const KeypadKey* key = KeypadKeyOf(character)) {
        keys_.PushCharacter(key->key);
        state_ = State::kPlain;
        return;
      }
      state_ = State::kInSequence;
      parameters_.clear();
      Character(character);
      return;
    case State::kInSequence:
      if (character >= 0x20 && character <= 0x3F) {  // parameters and intermediates
        if (parameters_.size() < kLongestReport) parameters_.push_back(static_cast<char>(character));
        return;
      }
      state_ = State::kPlain;
      if (character >= 0x40 && character <= 0x7E) {  // the final byte
        SequenceEnded(character);
        return;
      }
      Character(character);  // broken off: this is a key of its own
      return;
  }
}

void TerminalKeys::KeyCode(int code) {
  if (state_ == State::kAfterEscape) keys_.PushCharacter(kEscape);
  state_ = State::kPlain;
  for (const auto& [keypad_code, key] : keypad_codes_) {
    if (code == keypad_code) {
      keys_.PushCharacter(key);
      return;
    }
  }
  switch (code) {
    case KEY_UP: keys_.PushExtended(scan::kUp); return;
    case KEY_DOWN: keys_.PushExtended(scan::kDown); return;
    case KEY_LEFT: keys_.PushExtended(scan::kLeft); return;
    case KEY_RIGHT: keys_.PushExtended(scan::kRight); return;
    case KEY_HOME: keys_.PushExtended(scan::kHome); return;
    case KEY_END: keys_.PushExtended(scan::kEnd); return;
    case KEY_PPAGE: keys_.PushExtended(scan::kPageUp); return;
    case KEY_NPAGE: keys_.PushExtended(scan::kPageDown); return;
    // The keypad's corners where the description gives them bytes of their own, not the application
    // keypad's (those were learnt as its digits): the keys they are with NumLock off.
    case KEY_A1: keys_.PushExtended(*KeypadNavigationScan('7')); return;
    case KEY_C1: keys_.PushExtended(*KeypadNavigationScan('1')); return;
    case KEY_A3: keys_.PushExtended(*KeypadNavigationScan('9')); return;
    case KEY_C3: keys_.PushExtended(*KeypadNavigationScan('3')); return;
    case KEY_IC: keys_.PushExtended(scan::kInsert); return;
    case KEY_DC: keys_.PushExtended(scan::kDelete); return;
    case KEY_BTAB: keys_.PushExtended(scan::kShiftTab); return;
    case KEY_ENTER: keys_.PushCharacter(kEnter); return;
    case KEY_BACKSPACE: keys_.PushCharacter(kBackspace); return;
    default: break;
  }
  // The terminal library numbers Shift+F1..F12 as F13..F24.
  if (code >= KEY_F(1) && code <= KEY_F(12)) {
    keys_.PushExtended(scan::FunctionKey(code - KEY_F(0), false, false));
  } else if (code >= KEY_F(13) && code <= KEY_F(24)) {
    keys_.PushExtended(scan::FunctionKey(code - KEY_F(12), true, false));
  }
  // Any other key (a mouse report, a modified key the PC had no code for) is ignored.
}

void TerminalKeys::InputDrained() {
  if (state_ == State::kAfterEscape) keys_.PushCharacter(kEscape);
  state_ = State::kPlain;
}

}  // namespace problemas
