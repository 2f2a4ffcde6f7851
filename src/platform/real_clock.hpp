#pragma once
// The wall clock, kept on a schedule so that long runs of short waits do not drift.

#include <chrono>

#include "platform/clock.hpp"

namespace problemas {

class RealClock final : public Clock {
 public:
  using SteadyClock = std::chrono::steady_clock;
  // Falling further behind the schedule than this (a stopped process, a loaded machine) gives up on the
  // lost time instead of rushing through the following waits.
  static constexpr std::chrono::milliseconds kMaxLag{100};

  RealClock();

  // Moves the due time on by ms and sleeps until it: a run of waits lasts their sum, not the sum of the
  // oversleeps.
  void Wait(int ms) override;
  std::int64_t Now() const override;
  void Resync() override;

  // The moment the last wait was due to end.
  SteadyClock::time_point Due() const { return due_; }

 private:
  SteadyClock::time_point start_;
  SteadyClock::time_point due_;
};

}  // namespace problemas
