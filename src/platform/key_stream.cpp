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

std::size_t KeyStream::KeystrokesOf(std::string_view key_bytes) {
  std::size_t keystrokes = 0;
  for (std::size_t i = 0; i < key_bytes.size(); ++i) {
    if (key_bytes[i] == 0 && i + 1 < key_bytes.size()) ++i;
    ++keystrokes;
  }
  return keystrokes;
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
  if (keys.empty() || !Fits(KeystrokesOf(keys))) return false;
  PushKeys(keys);
  return true;
}

}  // namespace problemas
