#include "platform/wave/tone_schedule.hpp"

#include <algorithm>
#include <cmath>

namespace problemas {

namespace {

constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

}  // namespace

std::int64_t ToneSchedule::Stamp(Moment moment) const {
  // From the anchor in whole nanoseconds: a wait of ms adds exactly ms * rate / 1000 to the running total.
  // Whole seconds and the rest apart, so that no product outgrows 64 bits however long the anchor stands.
  const std::int64_t nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(moment - anchor_time_).count();
  const std::int64_t seconds = FloorDiv(nanoseconds, kNanosecondsPerSecond);
  const std::int64_t rest = nanoseconds - seconds * kNanosecondsPerSecond;
  return anchor_sample_ + seconds * rate_ + rest * rate_ / kNanosecondsPerSecond;
}

void ToneSchedule::Anchor(Moment moment, double output_at) {
  anchor_time_ = moment;
  anchor_sample_ = std::max<std::int64_t>(std::llround(output_at) + latency_samples_, last_stamp_);
  anchored_ = true;
  ++anchors_;
}

void ToneSchedule::StartFromSilence(Moment due, double output_at) {
  const double gap = output_at + latency_samples_ - static_cast<double>(Stamp(due));
  if (!anchored_ || std::abs(gap) > tolerance_samples_) Anchor(due, output_at);
}

void ToneSchedule::Drop(std::chrono::nanoseconds dropped, Moment moment, double output_at) {
  anchor_time_ += dropped;
  if (anchored_ && static_cast<double>(Stamp(moment)) < output_at + latency_samples_ / 2.0) Anchor(moment, output_at);
}

std::int64_t ToneSchedule::Take(Moment moment) { return TakeSample(Stamp(moment)); }

std::int64_t ToneSchedule::TakeSample(std::int64_t sample) {
  last_stamp_ = std::max(sample, last_stamp_);
  return last_stamp_;
}

}  // namespace problemas
