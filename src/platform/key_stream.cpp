#include "platform/key_stream.hpp"

#include <cassert>

namespace problemas {

bool KeyStream::PushCharacter(std::uint8_t byte) {
  if (!Fits(1)) return false;
  bytes_.push_back(byte);
  ++keystrokes_;
  return true;
}

bool KeyStream::PushExtended(std::uint8_t scan_code) {
  if (!Fits(1)) return false;
  bytes_.push_back(0);
  bytes_.push_back(scan_code);
  ++keystrokes_;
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
  const std::uint8_t byte = bytes_.front();
  bytes_.pop_front();
  if (scan_code_next_) {
    scan_code_next_ = false;
    --keystrokes_;
  } else if (byte == 0 && !bytes_.empty()) {
    scan_code_next_ = true;
  } else {
    --keystrokes_;
  }
  return byte;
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
    bytes_.push_back(static_cast<std::uint8_t>(keys[i]));
    if (keys[i] == 0 && i + 1 < keys.size()) bytes_.push_back(static_cast<std::uint8_t>(keys[++i]));
    ++keystrokes_;
  }
  return true;
}

}  // namespace problemas
