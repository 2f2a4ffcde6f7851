#include "platform/real/real_clock.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace problemas {
namespace {

using namespace std::chrono_literals;
using SteadyClock = RealClock::SteadyClock;

// A steady clock that moves only when told: the real clock's schedule against it is exact.
struct FakeTime {
  SteadyClock::time_point now = SteadyClock::time_point(100s);
  RealClock::TimeSource Source() {
    return [this] { return now; };
  }
};

// Sleeps on the fake time: wakes `oversleep` after the due moment, with `held` of it not counting.
class FakeSleeper final : public RealClock::Sleeper {
 public:
  explicit FakeSleeper(FakeTime& time) : time_(time) {}
  SteadyClock::duration SleepUntil(SteadyClock::time_point due) override {
    dues.push_back(due);
    time_.now = std::max(time_.now, due + held) + oversleep;
    const SteadyClock::duration was_held = held;
    held = {};
    return was_held;
  }
  std::vector<SteadyClock::time_point> dues;
  SteadyClock::duration held{};
  SteadyClock::duration oversleep{};

 private:
  FakeTime& time_;
};

class RealClockTest : public ::testing::Test {
 protected:
  FakeTime time;
  RealClock clock{time.Source()};
  FakeSleeper sleeper{time};
  void SetUp() override { clock.SetSleeper(&sleeper); }
};

TEST_F(RealClockTest, OversleepsDoNotAddUpAndHeldTimeDoesNotCount) {
  const auto start = time.now;
  sleeper.oversleep = 400us;
  for (int i = 0; i < 100; ++i) clock.Wait(3);
  // A hundred waits of 3 ms, each overslept: the last is due 300 ms after the start, to the nanosecond.
  EXPECT_EQ(sleeper.dues.back() - start, 300ms);
  EXPECT_EQ(clock.Now(), 300);
  // The terminal was too small for five seconds during this wait: the game's clock stood still.
  sleeper.held = 5s;
  clock.Wait(1);
  clock.Wait(3);
  EXPECT_EQ(sleeper.dues.back() - start, 5s + 304ms);
  EXPECT_EQ(clock.Now(), 304);
  EXPECT_EQ(clock.Due(), start + 5s + 304ms);
}

TEST_F(RealClockTest, FallingFurtherBehindThanTheBoundGivesUpTheLostTime) {
  const auto start = time.now;
  clock.Wait(10);
  // Stopped for exactly the bound: still caught up.
  time.now += RealClock::kMaxLag;
  clock.Wait(10);
  EXPECT_EQ(sleeper.dues.back(), start + 20ms);
  EXPECT_EQ(clock.Dropped(), 0ns);
  // Stopped a nanosecond beyond it: the schedule restarts from the present.
  time.now = sleeper.dues.back() + RealClock::kMaxLag + 1ns;
  const auto stopped_until = time.now;
  clock.Wait(10);
  EXPECT_EQ(sleeper.dues.back(), stopped_until + 10ms);
  // What was given up on is told, for the speaker to give it up too; a wait for a key is not.
  EXPECT_EQ(clock.Dropped(), RealClock::kMaxLag + 1ns);
  time.now += 2s;
  clock.Resync();
  EXPECT_EQ(clock.Dropped(), RealClock::kMaxLag + 1ns);
}

TEST_F(RealClockTest, ResyncMovesTheScheduleToThePresentButNeverBack) {
  const auto start = time.now;
  clock.Wait(50);
  // The program waited for a key for two seconds.
  time.now += 2s;
  clock.Resync();
  EXPECT_EQ(clock.Due(), start + 50ms + 2s);
  clock.Wait(5);
  EXPECT_EQ(sleeper.dues.back(), start + 2s + 55ms);
  // A schedule that is ahead of the present stays where it is.
  time.now = start;
  clock.Resync();
  EXPECT_EQ(clock.Due(), start + 2s + 55ms);
}

}  // namespace
}  // namespace problemas
