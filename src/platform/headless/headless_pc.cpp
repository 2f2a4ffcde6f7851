#include "platform/headless/headless_pc.hpp"

namespace problemas {

std::uint8_t ScriptedKeyboard::ReadByte() {
  if (before_read) before_read();
  while (!queue_.empty() && queue_.front().click) {
    const Step click = queue_.front();
    queue_.pop_front();
    ++clicks_reached_;
    const std::string_view keys = KeysForClick(targets_, click.row, click.column);
    if (!keys.empty()) ++clicks_on_targets_;
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
      queue_.push_front({false, static_cast<std::uint8_t>(*key), 0, 0});
    }
  }
  if (queue_.empty()) throw KeysExhausted();
  const std::uint8_t byte = queue_.front().byte;
  queue_.pop_front();
  ++bytes_read_;
  return byte;
}

void ScriptedKeyboard::OfferTargets(std::span<const PointerTarget> targets) {
  targets_.assign(targets.begin(), targets.end());
}

ScriptedKeyboard& ScriptedKeyboard::Type(std::string_view text) {
  for (char c : text) Key(static_cast<std::uint8_t>(c));
  return *this;
}

ScriptedKeyboard& ScriptedKeyboard::Key(std::uint8_t byte) {
  queue_.push_back({false, byte, 0, 0});
  return *this;
}

ScriptedKeyboard& ScriptedKeyboard::Extended(std::uint8_t scan_code) {
  Key(0);
  return Key(scan_code);
}

ScriptedKeyboard& ScriptedKeyboard::Click(int row, int column) {
  queue_.push_back({true, 0, row, column});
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
