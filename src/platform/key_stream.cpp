#include "platform/key_stream.hpp"

#include <cassert>

namespace problemas {

void KeyStream::Append(std::uint8_t value, bool ends_keystroke) {
  bytes_.push_back({value, ends_keystroke});
  if (ends_keystroke) ++keystrokes_;
}

bool KeyStream::PushCharacter(std::uint8_t byte) {
  if (!Fits(1)) return false;
  Append(byte, true);
  return true;
}

bool KeyStream::PushExtended(std::uint8_t scan_code) {
  if (!Fits(1)) return false;
  Append(0, false);
  Append(scan_code, true);
  return true;
}

bool KeyStream::PushKeys(std::string_view key_bytes) {
  bool all = true;
  for (std::size_t i = 0; i < key_bytes.size(); ++i) {
    const auto byte = static_cast<std::uint8_t>(key_bytes[i]);
    if (byte == 0 && i + 1 < key_bytes.size()) {
      all = PushExtended(static_cast<std::uint8_t>(key_bytes[++i])) && all;
    } else {
      all = PushCharacter(byte) && all;
    }
  }
  return all;
}

std::uint8_t KeyStream::Pop() {
  assert(!bytes_.empty());
  const Byte byte = bytes_.front();
  bytes_.pop_front();
  if (byte.ends_keystroke) --keystrokes_;
  return byte.value;
}

std::vector<std::uint8_t> KeyStream::PopAll() {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(bytes_.size());
  while (!Empty()) bytes.push_back(Pop());
  return bytes;
}

bool KeyStream::Click(int row, int column) {
  if (!Empty()) return false;
  const std::string_view keys = KeysForClick(targets_, row, column);
  if (keys.empty()) return false;
  // A click's keys go in whole even where they are more than the buffer holds (a queen's square across the
  // board is 19 keystrokes): cut short, they would do something else than what was clicked. They count as
  // keystrokes, so nothing typed is kept until the program has read them down below the buffer's size.
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const bool extended = keys[i] == 0 && i + 1 < keys.size();
    Append(static_cast<std::uint8_t>(keys[i]), !extended);
    if (extended) Append(static_cast<std::uint8_t>(keys[++i]), true);
  }
  return true;
}

}  // namespace problemas
