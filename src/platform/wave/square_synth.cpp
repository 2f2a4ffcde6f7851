#include "platform/wave/square_synth.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <numbers>

namespace problemas {

namespace {

// The step is the integral of a Kaiser-windowed sinc cut off at 20 kHz of 48 kHz: flat to about 16 kHz,
// more than 80 dB down from 24 kHz, so no harmonic that folds below 20 kHz survives.
constexpr double kCutoff = 20.0 / 48.0;  // cycles per sample
constexpr double kKaiserBeta = 8.6;
constexpr int kIntegrationSteps = 2;  // per table step

// The modified Bessel function I0, by its power series: the Kaiser window's shape.
double BesselI0(double x) {
  double sum = 1.0;
  double term = 1.0;
  for (int k = 1; k < 60 && term > 1e-17 * sum; ++k) {
    term *= (x / (2.0 * k)) * (x / (2.0 * k));
    sum += term;
  }
  return sum;
}

double Kernel(double x) {
  const double half = SquareSynth::kHalfWidth;
  if (std::abs(x) >= half) return 0.0;
  const double arg = 2.0 * kCutoff * x;
  const double sinc = arg == 0.0 ? 1.0 : std::sin(std::numbers::pi * arg) / (std::numbers::pi * arg);
  const double ratio = x / half;
  const double window = BesselI0(kKaiserBeta * std::sqrt(1.0 - ratio * ratio)) / BesselI0(kKaiserBeta);
  return 2.0 * kCutoff * sinc * window;
}

}  // namespace

SquareSynth::SquareSynth(int sample_rate)
    : sample_rate_(sample_rate), gain_step_(1.0 / (kVolumeRampMs * sample_rate / 1000.0)) {
  // Integrate the kernel (Simpson's rule on a finer grid) and scale so that the step ends at exactly 1.
  const int points = 2 * kHalfWidth * kPhases;
  std::vector<double> integral(points + 1, 0.0);
  const double h = 1.0 / (kPhases * kIntegrationSteps);
  double sum = 0.0;
  for (int i = 0; i < points; ++i) {
    const double x0 = static_cast<double>(i) / kPhases - kHalfWidth;
    for (int s = 0; s < kIntegrationSteps; ++s) {
      const double a = x0 + s * h;
      sum += h / 6.0 * (Kernel(a) + 4.0 * Kernel(a + h / 2.0) + Kernel(a + h));
    }
    integral[i + 1] = sum;
  }
  blep_table_.resize(points + 2);
  for (int i = 0; i <= points; ++i) blep_table_[i] = static_cast<float>(integral[i] / sum);
  blep_table_[points + 1] = 1.0f;
}

void SquareSynth::SetVolume(double fraction) {
  target_gain_ = std::clamp(fraction, 0.0, 1.0);
  // Before the first sample there is nothing to glide from.
  if (next_sample_ == 0) gain_ = target_gain_;
}

double SquareSynth::Blep(double x) const {
  if (x <= -kHalfWidth) return 0.0;
  if (x >= kHalfWidth) return 1.0;
  const double position = (x + kHalfWidth) * kPhases;
  const auto index = static_cast<int>(position);
  const double fraction = position - index;
  return blep_table_[index] + fraction * (blep_table_[index + 1] - blep_table_[index]);
}

bool SquareSynth::Schedule(const ToneEvent& event) {
  ToneEvent scheduled = event;
  const std::int64_t earliest = next_sample_ + kHalfWidth;
  if (event.immediate) {
    pending_count_ = 0;
    scheduled.sample = earliest;
  } else {
    if (pending_count_ == kMaxPending) return false;
    if (scheduled.sample < earliest) {
      scheduled.sample = earliest;
      ++late_events_;
    }
  }
  // Later than an event already scheduled would reorder the two.
  scheduled.sample = std::max(scheduled.sample, pending_count_ > 0 ? last_scheduled_ : scheduled.sample);
  pending_[(pending_head_ + pending_count_) % kMaxPending] = scheduled;
  ++pending_count_;
  last_scheduled_ = scheduled.sample;
  return true;
}

void SquareSynth::AddEdge(double time, int level) {
  const int step = level - generated_level_;
  generated_level_ = level;
  if (step == 0) return;
  const auto first = static_cast<std::int64_t>(std::floor(time)) - kHalfWidth + 1;
  settled_from_ = std::max(settled_from_, first + 2 * kHalfWidth);
  for (std::int64_t j = first; j < first + 2 * kHalfWidth; ++j) {
    const double x = static_cast<double>(j) - time;
    const double residual = Blep(x) - (x >= 0.0 ? 1.0 : 0.0);
    assert(j >= next_sample_);
    ring_[static_cast<std::size_t>(j % kRing)] += step * residual;
  }
  // The output takes a level change at the first sample at or after it: changes that land on the same
  // sample are one change to the last level. No burst of late events then holds more edges than the
  // samples a step reaches ahead.
  if (edge_count_ > 0) {
    Edge& last = edges_[(edge_head_ + edge_count_ - 1) % kMaxEdges];
    if (std::ceil(last.time) == std::ceil(time)) {
      last.level = level;
      return;
    }
  }
  assert(edge_count_ < kMaxEdges);
  edges_[(edge_head_ + edge_count_) % kMaxEdges] = Edge{time, level};
  ++edge_count_;
}

void SquareSynth::ApplyEvent(const ToneEvent& event) {
  const auto time = static_cast<double>(event.sample);
  if (event.kind == ToneEvent::Kind::kHold) {
    if (frozen_ || !sounding_) return;
    frozen_ = true;
    frozen_at_ = time;
    frozen_level_ = generated_level_;
    AddEdge(time, 0);
    return;
  }
  if (event.kind == ToneEvent::Kind::kGoOn && frozen_ && event.divisor == divisor_) {
    // The same tone, shifted by the time it was held: its next edge falls where it would have.
    const double held = time - frozen_at_;
    frozen_ = false;
    tone_start_ += held;
    next_edge_time_ += held;
    AddEdge(time, frozen_level_);
    return;
  }
  frozen_ = false;
  StartTone(time, event.divisor);
}

void SquareSynth::StartTone(double time, int divisor) {
  // Above half the sample rate nothing of the square is left after band-limiting: it rests at zero.
  const bool audible = divisor > 0 && 2LL * kTimerHz < static_cast<long long>(divisor) * sample_rate_;
  if (!audible) {
    AddEdge(time, 0);
    sounding_ = false;
    return;
  }
  // Programming the timer restarts its output high; an odd divisor stays high one tick longer.
  AddEdge(time, +1);
  sounding_ = true;
  tone_start_ = time;
  divisor_ = divisor;
  next_edge_ticks_ = (divisor_ + 1) / 2;
  next_edge_level_ = -1;
  next_edge_time_ = tone_start_ + static_cast<double>(next_edge_ticks_ * sample_rate_) / kTimerHz;
}

void SquareSynth::GenerateEdgesBefore(double limit) {
  constexpr double kNever = std::numeric_limits<double>::infinity();
  for (;;) {
    const double tone_time = sounding_ && !frozen_ ? next_edge_time_ : kNever;
    const double event_time = pending_count_ > 0 ? static_cast<double>(pending_[pending_head_].sample) : kNever;
    if (std::min(tone_time, event_time) >= limit) return;
    if (event_time <= tone_time) {
      const ToneEvent event = pending_[pending_head_];
      pending_head_ = (pending_head_ + 1) % kMaxPending;
      --pending_count_;
      ApplyEvent(event);
      continue;
    }
    AddEdge(tone_time, next_edge_level_);
    next_edge_ticks_ += next_edge_level_ < 0 ? divisor_ / 2 : (divisor_ + 1) / 2;
    next_edge_level_ = -next_edge_level_;
    next_edge_time_ = tone_start_ + static_cast<double>(next_edge_ticks_ * sample_rate_) / kTimerHz;
  }
}

void SquareSynth::Render(std::span<float> out) {
  for (float& sample : out) {
    GenerateEdgesBefore(static_cast<double>(next_sample_ + kHalfWidth));
    while (edge_count_ > 0 && edges_[edge_head_].time <= static_cast<double>(next_sample_)) {
      naive_level_ = edges_[edge_head_].level;
      edge_head_ = (edge_head_ + 1) % kMaxEdges;
      --edge_count_;
    }
    double& residual = ring_[static_cast<std::size_t>(next_sample_ % kRing)];
    if (gain_ != target_gain_) {
      gain_ = gain_ < target_gain_ ? std::min(target_gain_, gain_ + gain_step_)
                                   : std::max(target_gain_, gain_ - gain_step_);
    }
    sample = static_cast<float>(kAmplitude * gain_ * (naive_level_ + residual));
    residual = 0.0;
    ++next_sample_;
  }
}

std::vector<float> RenderTone(std::span<const ToneEvent> events, std::int64_t sample_count, int sample_rate) {
  SquareSynth synth(sample_rate);
  std::vector<float> out(static_cast<std::size_t>(sample_count));
  std::size_t next_event = 0;
  std::int64_t done = 0;
  constexpr std::int64_t kBlock = 256;
  while (done < sample_count) {
    // Hand over every event that the next block (and the step reaching into it) needs.
    while (next_event < events.size() && events[next_event].sample < done + kBlock + 2 * SquareSynth::kHalfWidth &&
           synth.Schedule(events[next_event])) {
      ++next_event;
    }
    const std::int64_t count = std::min(kBlock, sample_count - done);
    synth.Render(std::span<float>(out).subspan(static_cast<std::size_t>(done), static_cast<std::size_t>(count)));
    done += count;
  }
  return out;
}

}  // namespace problemas
