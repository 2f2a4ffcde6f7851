#pragma once
// The wall clock, kept on a schedule so that long runs of short waits do not drift.

#include <chrono>
#include <functional>

#include "platform/clock.hpp"

namespace problemas {

class RealClock final : public Clock {
 public:
  using SteadyClock = std::chrono::steady_clock;
  // Falling further behind the schedule than this (a stopped process, a loaded machine) gives up on the
  // lost time instead of rushing through the following waits.
  static constexpr std::chrono::milliseconds kMaxLag{100};

  // How the time until a due moment passes: plain sleep, or a terminal that reads keys meanwhile.
  class Sleeper {
   public:
    virtual ~Sleeper() = default;
    // Returns at or after due plus the time the program was held (a terminal too small to show the
    // screen); returns that held time, which does not count on the schedule.
    virtual SteadyClock::duration SleepUntil(SteadyClock::time_point due) = 0;
  };

  // Where the steady clock stands: the system's, or a test's own.
  using TimeSource = std::function<SteadyClock::time_point()>;

  explicit RealClock(TimeSource now = SteadyClock::now);

  // Moves the due time on by ms and sleeps until it: a run of waits lasts their sum, not the sum of the
  // oversleeps.
  void Wait(int ms) override;
  std::int64_t Now() const override;
  void Resync() override;

  // Whoever passes the waits from now on; null for plain sleep.
  void SetSleeper(Sleeper* sleeper) { sleeper_ = sleeper; }

  // The moment the last wait was due to end: speaker changes are stamped with it, not with the moment the
  // program woke up.
  SteadyClock::time_point Due() const { return due_; }

  // All the lag given up on so far (see kMaxLag): time that passed for the system and not for the
  // program. The speaker drops it too, so that the sound goes on where the program does.
  SteadyClock::duration Dropped() const { return dropped_; }

 private:
  TimeSource now_;
  SteadyClock::time_point start_;
  SteadyClock::time_point due_;
  SteadyClock::duration dropped_{};
  Sleeper* sleeper_ = nullptr;
};

}  // namespace problemas
