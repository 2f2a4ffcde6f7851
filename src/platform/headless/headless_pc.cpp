/*
 * Plays a script of keys, clicks and bursts through a type-ahead buffer, and logs speaker changes
 * with the clock's time. The building methods append steps and return the keyboard for chaining;
 * each ReadByte first moves what it can from script to buffer, then pops one byte.
 */
#include "platform/headless/headless_pc.hpp"

namespace problemas {

std::uint8_t ScriptedKeyboard::ReadByte() {
  if (before_read) before_read();
  TypeIntoBuffer();
  if (buffer_.Empty()) throw KeysExhausted();
  ++bytes_read_;
  return buffer_.Pop();
}

void ScriptedKeyboard::TypeIntoBuffer() {
  while (!script_.empty()) {
    Step& step = script_.front();
    if (step.kind == StepKind::kClick) {
      // The click is on the screen as the program waits with nothing unread.
      if (!buffer_.Empty()) return;
      ++clicks_reached_;
      if (buffer_.Click(step.row, step.column)) ++clicks_on_targets_;
    } else if (step.kind == StepKind::kBurst) {
      for (std::size_t i = 0; i < step.burst.size(); ++i) {
        const bool extended = step.burst[i] == 0 && i + 1 < step.burst.size();
        const bool kept = extended ? buffer_.PushExtended(static_cast<std::uint8_t>(step.burst[++i]))
                                   : buffer_.PushCharacter(static_cast<std::uint8_t>(step.burst[i]));
        // Losses are counted in bytes, so an extended key counts as 2; the loop goes on, as each
        // later key is tried on its own.
        if (!kept) keys_lost_ += extended ? 2 : 1;
      }
    } else {
      // The step stays at the front of the script, so the next read tries it again.
      if (!buffer_.HasRoom()) return;
      const bool extended = step.byte == 0 && script_.size() > 1 && script_[1].kind == StepKind::kKey;
      if (extended) {
        // Popping the 0 leaves step dangling, so the scan code is read from the new front; the pop
        // at the end of the loop then removes it.
        script_.pop_front();
        buffer_.PushExtended(script_.front().byte);
      } else {
        buffer_.PushCharacter(step.byte);
      }
    }
    script_.pop_front();
  }
}

std::size_t ScriptedKeyboard::Pending() const {
  std::size_t pending = buffer_.Bytes();
  // A burst counts by its bytes, a key or a click as one.
  for (const Step& step : script_) pending += step.kind == StepKind::kBurst ? step.burst.size() : 1;
  return pending;
}

void ScriptedKeyboard::OfferTargets(std::span<const PointerTarget> targets) {
  targets_.assign(targets.begin(), targets.end());
  buffer_.OfferTargets(targets);
}

ScriptedKeyboard& ScriptedKeyboard::Type(std::string_view text) {
  for (char c : text) Key(static_cast<std::uint8_t>(c));
  return *this;
}

ScriptedKeyboard& ScriptedKeyboard::Key(std::uint8_t byte) {
  script_.push_back({StepKind::kKey, byte, 0, 0, {}});
  return *this;
}

ScriptedKeyboard& ScriptedKeyboard::Extended(std::uint8_t scan_code) {
  Key(0);
  return Key(scan_code);
}

ScriptedKeyboard& ScriptedKeyboard::Click(int row, int column) {
  script_.push_back({StepKind::kClick, 0, row, column, {}});
  return *this;
}

ScriptedKeyboard& ScriptedKeyboard::Burst(std::string_view key_bytes) {
  script_.push_back({StepKind::kBurst, 0, 0, 0, std::string(key_bytes)});
  return *this;
}

ScriptedKeyboard& ScriptedKeyboard::F(int number) {
  if (number == 11) return Extended(scan::kF11);
  if (number == 12) return Extended(scan::kF12);
  // The scan codes of F1 to F10 are consecutive, so F(3) gives kF1 + 2; F11 and F12 are handled
  // above.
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
