#include "platform/terminal/waiting_keyboard.hpp"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/terminal/terminal_guard.hpp"

namespace problemas {

void WaitingKeyboard::PumpOrEnd(int timeout_ms) {
  // A terminal that is gone gives no key, and a read of it gives nothing at once: without this the wait
  // would turn into a loop that never sleeps.
  if (!Pump(timeout_ms)) ThrowIfTerminalGone();
}

std::uint8_t WaitingKeyboard::ReadByte() {
  for (;;) {
    ThrowIfTerminalEnded();
    if (!Held() && !keys_.Empty()) return keys_.Pop();
    PumpOrEnd(kSliceMs);
  }
}

RealClock::SteadyClock::duration WaitingKeyboard::SleepUntil(RealClock::SteadyClock::time_point due) {
  const auto held_before = HeldTotal();
  for (;;) {
    ThrowIfTerminalEnded();
    if (Held()) {
      PumpOrEnd(kSliceMs);
      continue;
    }
    const auto target = due + (HeldTotal() - held_before);
    const auto now = RealClock::SteadyClock::now();
    if (now >= target) break;
    const auto remaining_ms = std::chrono::duration_cast<std::chrono::milliseconds>(target - now).count();
    if (remaining_ms >= 1) {
      PumpOrEnd(static_cast<int>(std::min<std::int64_t>(remaining_ms, kSliceMs)));
    } else {
      std::this_thread::sleep_until(target);
    }
  }
  return HeldTotal() - held_before;
}

}  // namespace problemas
