#include "platform/real_clock.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace problemas {
namespace {

// Passes no real time: records what the clock asked for and says the program was held for a while.
class HeldSleeper final : public RealClock::Sleeper {
 public:
  RealClock::SteadyClock::duration SleepUntil(RealClock::SteadyClock::time_point due) override {
    dues.push_back(due);
    return held;
  }
  std::vector<RealClock::SteadyClock::time_point> dues;
  RealClock::SteadyClock::duration held{};
};

TEST(RealClock, WaitsAreDueOnTheScheduleAndHeldTimeDoesNotCount) {
  RealClock clock;
  HeldSleeper sleeper;
  clock.SetSleeper(&sleeper);
  clock.Wait(3);
  clock.Wait(3);
  // The terminal was too small for five seconds during this wait: the game's clock stood still.
  sleeper.held = std::chrono::seconds(5);
  clock.Wait(1);
  sleeper.held = {};
  clock.Wait(3);
  ASSERT_EQ(sleeper.dues.size(), 4u);
  EXPECT_EQ(sleeper.dues[1] - sleeper.dues[0], std::chrono::milliseconds(3));
  EXPECT_EQ(sleeper.dues[2] - sleeper.dues[1], std::chrono::milliseconds(1));
  // The schedule goes on from the end of the hold.
  EXPECT_EQ(sleeper.dues[3] - sleeper.dues[2], std::chrono::seconds(5) + std::chrono::milliseconds(3));
  EXPECT_EQ(clock.Now(), 10);
}

}  // namespace
}  // namespace problemas
