#pragma once
// Turns what the terminal library reads (characters and its key codes) into the PC's key stream. No I/O:
// the terminal feeds it, the tests feed it.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/key_stream.hpp"

namespace problemas {

// A key of the numeric keypad in the terminal's application keypad mode (which the game turns on): the
// terminal sends ESC O and this final byte, and the PC's keypad gave this key.
struct KeypadKey {
  char final_byte;
  std::uint8_t key;
};

inline constexpr std::array<KeypadKey, 17> kKeypadKeys = {{
    {'p', '0'},
    {'q', '1'},
    {'r', '2'},
    {'s', '3'},
    {'t', '4'},
    {'u', '5'},
    {'v', '6'},
    {'w', '7'},
    {'x', '8'},
    {'y', '9'},
    {'M', 13},
    {'j', '*'},
    {'k', '+'},
    {'m', '-'},
    {'o', '/'},
    {'n', '.'},
    {'X', '='},
}};
// The separator key of the terminal's keypad (VT100's comma): the PC's keypad point where the layout
// writes a comma.
inline constexpr KeypadKey kKeypadSeparator = {'l', ','};

class TerminalKeys {
 public:
  explicit TerminalKeys(KeyStream& keys) : keys_(keys) {}

  // Learns which of the terminal library's key codes stand for the keypad's sequences: a terminal
  // description may name them (ka1, kb2, kpADD, ...) or even file them as function keys, and the library
  // then hands over its code instead of the bytes. code_of gives the code bound to a sequence, 0 for none.
  // From then on such a code is the keypad's key, whatever the description calls it.
  void LearnKeypadCodes(const std::function<int(const char* sequence)>& code_of);

  // Where the game's 80 x 25 screen stands in the terminal (0-based row and column of its corner): a
  // mouse report (xterm's SGR form, ESC [ < button ; column ; row M) of a left press on the screen
  // clicks its cell; the other reports, and a press beside the screen, are swallowed.
  void SetScreenOrigin(int top, int left) {
    top_ = top;
    left_ = left;
  }

  // A character, as the terminal library's wide-character read returns it.
  void Character(char32_t character);
  // One of the terminal library's key codes (KEY_UP and the like).
  void KeyCode(int code);
  // Nothing more is waiting to be read: an escape still pending was the ESC key itself.
  void InputDrained();

 private:
  enum class State { kPlain, kAfterEscape, kAfterSs3, kInSequence };

  void Plain(char32_t character);
  // The sequence's parameters and final byte: a mouse report clicks.
  void SequenceEnded(char32_t final_byte);

  KeyStream& keys_;
  State state_ = State::kPlain;
  std::vector<std::pair<int, std::uint8_t>> keypad_codes_;
  std::string parameters_;  // of the sequence being read, as far as a mouse report needs them
  int top_ = 0;
  int left_ = 0;
};

}  // namespace problemas
