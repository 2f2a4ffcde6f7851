#include "platform/web/wait_plan.hpp"

#include <algorithm>
#include <cmath>

namespace problemas {

WaitStep PlanWait(double now_ms, double until_ms, double last_turn_ms) {
  const double left = until_ms - now_ms;
  if (left <= 0.0) {
    return now_ms - last_turn_ms >= kLongestRunMs ? WaitStep{WaitStep::Kind::kTurn, 0} : WaitStep{};
  }
  // A timer never comes early, so asking for the whole milliseconds left never oversleeps by more than
  // the browser's own lateness; the fraction is spent in bare turns.
  const double whole = std::floor(std::min(left, static_cast<double>(kLongestTimerMs)));
  if (whole >= 1.0) return WaitStep{WaitStep::Kind::kTimer, static_cast<int>(whole)};
  return WaitStep{WaitStep::Kind::kTurn, 0};
}

}  // namespace problemas
