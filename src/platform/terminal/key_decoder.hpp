#pragma once
// Turns what the terminal library reads (characters and its key codes) into the PC's key stream. No I/O:
// the terminal feeds it, the tests feed it.

#include <cstdint>
#include <deque>

namespace problemas {

class KeyDecoder {
 public:
  explicit KeyDecoder(std::deque<std::uint8_t>& keys) : keys_(keys) {}

  // A character, as the terminal library's wide-character read returns it.
  void Character(char32_t character);
  // One of the terminal library's key codes (KEY_UP and the like).
  void KeyCode(int code);
  // Nothing more is waiting to be read: an escape still pending was the ESC key itself.
  void InputDrained();

 private:
  enum class State { kPlain, kAfterEscape, kInSequence };

  void Plain(char32_t character);
  void Extended(std::uint8_t scan_code);

  std::deque<std::uint8_t>& keys_;
  State state_ = State::kPlain;
};

}  // namespace problemas
