#pragma once
// The PC's millisecond timer.

#include <cstdint>

namespace problemas {

class Clock {
 public:
  virtual ~Clock() = default;
  // Blocks for ms milliseconds of the clock's schedule.
  virtual void Wait(int ms) = 0;
  // Milliseconds on the clock's schedule since it started.
  virtual std::int64_t Now() const = 0;
  // The program waited for the player: the schedule restarts from the present moment.
  virtual void Resync() {}
};

}  // namespace problemas
