#include "platform/web/wait_plan.hpp"

#include <algorithm>
#include <cmath>

namespace problemas {

WaitStep PlanWait(double now_ms, double until_ms, double last_turn_ms) {
  const double left = until_ms - now_ms;
  if (left <= 0.0) {
    return now_ms - last_turn_ms >= kLongestRunMs ? WaitStep{WaitStep::Kind::kTurn, 0} : WaitStep{};
  }
  if (left >= kNoMomentMs) return WaitStep{WaitStep::Kind::kEvent, 0};
  // A timer never comes early, so the wait never ends before its moment; the fraction it oversleeps is
  // made up by the following waits, which find themselves late and go on without a turn.
  return WaitStep{WaitStep::Kind::kTimer, static_cast<int>(std::min(std::ceil(left), 2147483647.0))};
}

}  // namespace problemas
