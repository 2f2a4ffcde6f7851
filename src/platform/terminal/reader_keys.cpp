#include "platform/terminal/reader_keys.hpp"

#include <curses.h>

#include <optional>

#include "platform/cp437.hpp"
#include "platform/keyboard.hpp"

namespace problemas {

namespace {

constexpr char kEsc = '\033';

// The numbers of a sequence's parameters ("15;2"): the first (1 when absent) and the modifier (1 when
// absent; 2 is Shift).
struct Parameters {
  int first = 1;
  int modifier = 1;
  bool valid = true;
};

Parameters ParametersOf(std::string_view text) {
  Parameters parameters;
  int index = 0;
  int value = -1;
  const auto store = [&] {
    if (value < 0) return;
    if (index == 0) parameters.first = value;
    if (index == 1) parameters.modifier = value;
  };
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      value = (value < 0 ? 0 : value) * 10 + (c - '0');
      if (value > 999) parameters.valid = false;
    } else if (c == ';') {
      store();
      value = -1;
      ++index;
    } else {
      parameters.valid = false;  // "<" of a mouse report, "?" of a private mode: no key of ours
    }
  }
  store();
  return parameters;
}

int FunctionKeyCode(int number, bool shift) { return shift ? KEY_F(number + 12) : KEY_F(number); }

// The terminal library's key code for a cursor, editing or function key sequence: ESC [ or ESC O (the
// introducer, '[' or 'O'), its parameters and final byte. 0 for any other.
int KeyCodeOf(char introducer, std::string_view parameter_text, char final_byte) {
  const Parameters parameters = ParametersOf(parameter_text);
  if (!parameters.valid) return 0;
  const bool shift = ((parameters.modifier - 1) & 1) != 0;
  switch (final_byte) {
    case 'A': return KEY_UP;
    case 'B': return KEY_DOWN;
    case 'C': return KEY_RIGHT;
    case 'D': return KEY_LEFT;
    case 'H': return KEY_HOME;
    case 'F': return KEY_END;
    case 'Z': return introducer == '[' ? KEY_BTAB : 0;
    case 'P':
    case 'Q':
    case 'R':
    case 'S': return FunctionKeyCode(final_byte - 'P' + 1, shift);
    case '~': break;
    default: return 0;
  }
  if (introducer != '[') return 0;
  switch (parameters.first) {
    case 1:
    case 7: return KEY_HOME;
    case 2: return KEY_IC;
    case 3: return KEY_DC;
    case 4:
    case 8: return KEY_END;
    case 5: return KEY_PPAGE;
    case 6: return KEY_NPAGE;
    default: break;
  }
  // F1..F5 as 11..15, F6..F10 as 17..21, F11 and F12 as 23 and 24 (the gaps are the VT220's).
  const int n = parameters.first;
  if (n >= 11 && n <= 15) return FunctionKeyCode(n - 10, shift);
  if (n >= 17 && n <= 21) return FunctionKeyCode(n - 11, shift);
  if (n == 23 || n == 24) return FunctionKeyCode(n - 12, shift);
  return 0;
}

// The length of a UTF-8 character from its first byte; 1 for a byte that starts none.
std::size_t Utf8Length(unsigned char first) {
  if (first >= 0xF0 && first <= 0xF4) return 4;
  if (first >= 0xE0) return first <= 0xEF ? 3 : 1;
  if (first >= 0xC2) return 2;
  return 1;
}

}  // namespace

void ReaderKeys::Bytes(std::string_view bytes) {
  pending_.append(bytes);
  Process(false);
}

void ReaderKeys::Drained() {
  Process(true);
  keys_.InputDrained();
}

void ReaderKeys::Process(bool drained) {
  std::size_t at = 0;
  const auto plain = [&](std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) keys_.Character(static_cast<unsigned char>(pending_[at + i]));
    at += length;
  };
  while (at < pending_.size()) {
    const std::string_view rest = std::string_view(pending_).substr(at);
    if (rest[0] != kEsc) {
      const std::size_t length = utf8_ ? Utf8Length(static_cast<unsigned char>(rest[0])) : 1;
      if (length > rest.size()) {
        if (!drained) break;
        at += rest.size();  // a character broken off: no key
        continue;
      }
      if (length == 1) {
        plain(1);
        continue;
      }
      std::size_t i = 0;
      const std::optional<char32_t> code_point = DecodeUtf8(rest.substr(0, length), i);
      if (code_point) keys_.Character(*code_point);
      at += length;
      continue;
    }
    if (rest.size() == 1) {
      if (!drained) break;
      plain(1);  // the ESC key: the translator knows it once the input is drained
      continue;
    }
    const char second = rest[1];
    // Alt+Shift with a letter arrives as ESC and the capital.
    if (const std::optional<Reread> reread = RereadOfLetter(static_cast<unsigned char>(second));
        reread && second >= 'A' && second <= 'Z') {
      at += 2;
      if (on_reread_) on_reread_(*reread);
      continue;
    }
    if (second != '[' && second != 'O') {
      plain(1);  // ESC, then a key of its own: as the translator has always taken it
      continue;
    }
    // A sequence: its parameters and intermediates, then its final byte. The Linux console's F1..F5 are
    // ESC [ [ and a letter.
    std::size_t end = 2;
    if (second == '[' && end < rest.size() && rest[end] == '[') ++end;
    if (second == '[') {
      while (end < rest.size() && rest[end] >= 0x20 && rest[end] <= 0x3F) ++end;
    }
    if (end >= rest.size()) {
      if (!drained) break;
      plain(rest.size());  // broken off at the end: the translator swallows it
      continue;
    }
    const char final_byte = rest[end];
    int code = 0;
    if (end == 3 && rest[2] == '[') {
      if (final_byte >= 'A' && final_byte <= 'E') code = KEY_F(final_byte - 'A' + 1);
    } else if (final_byte >= 0x40 && final_byte <= 0x7E) {
      code = KeyCodeOf(second, rest.substr(2, end - 2), final_byte);
    }
    if (code != 0) {
      keys_.KeyCode(code);
      at += end + 1;
    } else {
      plain(end + 1);  // the translator reads what it knows (the keypad's ESC O) and swallows the rest
    }
  }
  pending_.erase(0, at);
}

}  // namespace problemas
