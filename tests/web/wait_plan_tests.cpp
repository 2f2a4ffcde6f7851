#include "platform/web/wait_plan.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace problemas {
namespace {

using Kind = WaitStep::Kind;

TEST(WaitPlanTest, StepsTowardsAMoment) {
  struct Case {
    double now, until, last_turn;
    WaitStep step;
  };
  const Case cases[] = {
      {100.0, 103.0, 100.0, {Kind::kTimer, 3}},
      {100.0, 102.7, 100.0, {Kind::kTimer, 3}},  // rounded up: never early, and no bare turns for the fraction
      {100.0, 101.0, 100.0, {Kind::kTimer, 1}},
      {100.0, 100.01, 100.0, {Kind::kTimer, 1}},
      {100.0, 100.0, 95.0, {Kind::kDone, 0}},                  // due now: no turn
      {100.0, 90.0, 95.0, {Kind::kDone, 0}},                   // late: no turn
      {100.0, 90.0, 100.0 - kLongestRunMs, {Kind::kTurn, 0}},  // late, but the browser has waited long enough
      {100.0, 100.0 + 5000.0, 100.0, {Kind::kTimer, 5000}},
      {0.0, 1e300, 0.0, {Kind::kEvent, 0}},  // nothing due: the browser's event ends it
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlanWait(c.now, c.until, c.last_turn), c.step) << c.now << " until " << c.until;
  }
}

// A run of waits on a schedule, passed through a browser whose timers come late: the run lasts its sum
// plus at most one timer's lateness, and the browser gets a turn at least every kLongestRunMs.
struct Browser {
  std::function<double(int)> timer;  // how long a timer of ms milliseconds takes
  double turn_ms;
};

struct RunResult {
  double end;
  double longest_without_turn;
  int turns;
};

RunResult RunOfWaits(const Browser& browser, int count, int ms, double busy_ms_per_wait) {
  double now = 0.0;
  double last_turn = 0.0;
  double longest = 0.0;
  double due = 0.0;
  int turns = 0;
  for (int i = 0; i < count; ++i) {
    now += busy_ms_per_wait;
    due += ms;
    for (;;) {
      const WaitStep step = PlanWait(now, due, last_turn);
      longest = std::max(longest, now - last_turn);
      if (step.kind == Kind::kDone) break;
      now += step.kind == Kind::kTimer ? browser.timer(step.timer_ms) : browser.turn_ms;
      last_turn = now;
      ++turns;
      if (now >= due) break;
    }
  }
  return {now, longest, turns};
}

TEST(WaitPlanTest, ARunOfShortWaitsDoesNotAddUpTheBrowsersLateness) {
  const Browser late{[](int ms) { return ms * 1.13; }, 0.05};
  const Browser clamped{[](int ms) { return std::max(4.0, static_cast<double>(ms)); }, 0.05};
  const Browser slow_turns{[](int ms) { return ms + 1.0; }, 1.0};
  for (const Browser* browser : {&late, &clamped, &slow_turns}) {
    const RunResult result = RunOfWaits(*browser, 1000, 3, 0.1);
    EXPECT_GE(result.end, 3000.0);
    EXPECT_LE(result.end, 3004.0);
    EXPECT_LE(result.longest_without_turn, kLongestRunMs + 4.0);
    // Every wake-up is a timer the wait needed: none spent spinning through a fraction of a millisecond.
    EXPECT_LE(result.turns, 1000);
  }
}

TEST(WaitPlanTest, AProgramThatFallsBehindStillGivesTheBrowserItsTurns) {
  const Browser browser{[](int ms) { return ms * 1.1; }, 0.05};
  // Each 1 ms wait comes after 2 ms of work: the program never catches up, yet the page keeps drawing.
  const RunResult result = RunOfWaits(browser, 500, 1, 2.0);
  EXPECT_LE(result.longest_without_turn, kLongestRunMs + 2.0);
}

}  // namespace
}  // namespace problemas
