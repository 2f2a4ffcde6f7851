#include "platform/real/real_clock.hpp"

#include <thread>
#include <utility>

namespace problemas {

RealClock::RealClock(TimeSource now) : now_(std::move(now)), start_(now_()), due_(start_) {}

void RealClock::Wait(int ms) {
  if (ms <= 0) return;
  const auto now = now_();
  if (now - due_ > kMaxLag) {
    dropped_ += now - due_;
    due_ = now;
  }
  due_ += std::chrono::milliseconds(ms);
  if (sleeper_ == nullptr) {
    std::this_thread::sleep_until(due_);
    return;
  }
  // Held time stands still for the game: the schedule moves on by it, and Now() does not see it.
  const auto held = sleeper_->SleepUntil(due_);
  start_ += held;
  due_ += held;
}

std::int64_t RealClock::Now() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(due_ - start_).count();
}

void RealClock::Resync() {
  const auto now = now_();
  if (now > due_) due_ = now;
}

}  // namespace problemas
