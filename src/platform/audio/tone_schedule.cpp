/*
 * Maps moments to output sample numbers by counting from an anchor that pairs one moment with one
 * sample. StartFromSilence sets or moves that anchor, and Take gives out stamps that never run
 * backwards.
 */
#include "platform/audio/tone_schedule.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace problemas {

namespace {

// Rounds down where plain division rounds towards zero: at a rate of 48000, one nanosecond before
// the anchor is sample -1 from it, not 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

}  // namespace

std::int64_t ToneSchedule::Stamp(TimePoint moment) const {
  // From the anchor in whole nanoseconds: a wait of ms adds exactly ms * rate / 1000 to the running total.
  const std::int64_t nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(moment - anchor_time_).count();
  return anchor_sample_ + FloorDiv(nanoseconds * rate_, 1'000'000'000);
}

void ToneSchedule::Anchor(TimePoint moment, double output_at) {
  anchor_time_ = moment;
  anchor_sample_ = std::max<std::int64_t>(std::llround(output_at) + latency_samples_, last_stamp_);
  anchored_ = true;
}

void ToneSchedule::StartFromSilence(TimePoint due, double output_at) {
  const double gap = output_at + latency_samples_ - static_cast<double>(Stamp(due));
  if (!anchored_ || std::abs(gap) > tolerance_samples_) Anchor(due, output_at);
}

std::int64_t ToneSchedule::Take(TimePoint moment) {
  last_stamp_ = std::max(Stamp(moment), last_stamp_);
  return last_stamp_;
}

}  // namespace problemas
