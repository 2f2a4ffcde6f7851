#include "platform/terminal/waiting_keyboard.hpp"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <limits>
#include <thread>

#include "platform/terminal/terminal_guard.hpp"

namespace problemas {

void WaitingKeyboard::WaitThenPump(int timeout_ms) {
  // The output is asked for its errors only: a terminal gone wakes the wait as its input does.
  std::array<pollfd, 3> watched{
      {{STDIN_FILENO, POLLIN, 0}, {STDOUT_FILENO, 0, 0}, {TerminalWakeDescriptor(), POLLIN, 0}}};
  poll(watched.data(), watched.size(), timeout_ms);
  DrainTerminalWake();
  // A terminal that is gone gives no key, and a poll of it returns at once: without this the wait would
  // turn into a loop that never sleeps.
  if (!Pump(0)) ThrowIfTerminalGone();
}

std::uint8_t WaitingKeyboard::ReadByte() {
  for (;;) {
    ThrowIfTerminalEnded();
    if (!Held() && !keys_.Empty()) return keys_.Pop();
    WaitThenPump(-1);
  }
}

RealClock::SteadyClock::duration WaitingKeyboard::SleepUntil(RealClock::SteadyClock::time_point due) {
  const auto held_before = HeldTotal();
  for (;;) {
    ThrowIfTerminalEnded();
    if (Held()) {
      WaitThenPump(-1);
      continue;
    }
    const auto target = due + (HeldTotal() - held_before);
    const auto now = RealClock::SteadyClock::now();
    if (now >= target) break;
    const auto remaining_ms = std::chrono::duration_cast<std::chrono::milliseconds>(target - now).count();
    if (remaining_ms >= 1) {
      WaitThenPump(static_cast<int>(std::min<std::int64_t>(remaining_ms, std::numeric_limits<int>::max())));
    } else {
      std::this_thread::sleep_until(target);
    }
  }
  return HeldTotal() - held_before;
}

}  // namespace problemas
