#include "platform/headless/headless_pc.hpp"

namespace problemas {

std::uint8_t ScriptedKeyboard::ReadByte() {
  if (before_read) before_read();
  if (queue_.empty()) throw KeysExhausted();
  const std::uint8_t byte = queue_.front();
  queue_.pop_front();
  ++bytes_read_;
  return byte;
}

ScriptedKeyboard& ScriptedKeyboard::Type(std::string_view text) {
  for (char c : text) queue_.push_back(static_cast<std::uint8_t>(c));
  return *this;
}

ScriptedKeyboard& ScriptedKeyboard::Key(std::uint8_t byte) {
  queue_.push_back(byte);
  return *this;
}

ScriptedKeyboard& ScriptedKeyboard::Extended(std::uint8_t scan_code) {
  queue_.push_back(0);
  queue_.push_back(scan_code);
  return *this;
}

ScriptedKeyboard& ScriptedKeyboard::F(int number) {
  if (number == 11) return Extended(scan::kF11);
  if (number == 12) return Extended(scan::kF12);
  return Extended(static_cast<std::uint8_t>(scan::kF1 + number - 1));
}

void RecordingSpeaker::Sound(int hz) {
  hz_ = hz;
  events_.push_back({clock_.Now(), hz});
}

void RecordingSpeaker::NoSound() {
  hz_ = 0;
  events_.push_back({clock_.Now(), 0});
}

}  // namespace problemas
