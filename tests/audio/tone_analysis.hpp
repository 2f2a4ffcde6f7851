#pragma once
// What a listener's instruments would say about a rendered speaker signal: where its edges fall (to a
// fraction of a sample), and the events the program meant to play.

#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <span>
#include <vector>

#include "pc/pc.hpp"
#include "platform/headless/headless_pc.hpp"
#include "platform/wave/square_synth.hpp"

namespace problemas::testing {

inline constexpr int kRate = 48000;

// The speaker log of a headless run, in samples of the output stream.
inline std::vector<ToneEvent> ToSamples(const std::vector<SpeakerEvent>& log) {
  std::vector<ToneEvent> events;
  for (const SpeakerEvent& event : log) {
    events.push_back(ToneEvent{event.time_ms * kRate / 1000, event.hz > 0 ? TimerDivisor(event.hz) : 0});
  }
  return events;
}

// One level change the PC timer makes: from -1, 0 or +1 to another.
struct ExpectedEdge {
  double time;  // in samples
  int from;
  int to;
};

// The edges of the timer's output for the events: programming the timer restarts its output high, an odd
// divisor N stays high (N + 1) / 2 ticks and low (N - 1) / 2, a stop rests at zero.
inline std::vector<ExpectedEdge> TimerEdges(std::span<const ToneEvent> events, double offset) {
  std::vector<ExpectedEdge> edges;
  int level = 0;
  for (std::size_t i = 0; i < events.size(); ++i) {
    const double start = static_cast<double>(events[i].sample) + offset;
    const int divisor = events[i].divisor;
    const int target = divisor > 0 ? 1 : 0;
    if (target != level) edges.push_back({start, level, target});
    level = target;
    if (divisor == 0) continue;
    const double end = i + 1 < events.size() ? static_cast<double>(events[i + 1].sample) + offset : 1e300;
    long long ticks = (divisor + 1) / 2;
    for (;;) {
      const double time = start + static_cast<double>(ticks) * kRate / kTimerHz;
      if (time >= end) break;
      edges.push_back({time, level, -level});
      level = -level;
      ticks += level > 0 ? (divisor + 1) / 2 : divisor / 2;
    }
  }
  return edges;
}

inline double BesselI0(double x) {
  double sum = 1.0;
  double term = 1.0;
  for (int k = 1; k < 60 && term > 1e-17 * sum; ++k) {
    term *= (x / (2.0 * k)) * (x / (2.0 * k));
    sum += term;
  }
  return sum;
}

// The signal between its samples, by band-limited interpolation (a Kaiser-windowed sinc).
inline double ValueAt(std::span<const float> samples, double t) {
  constexpr int kReach = 48;
  const auto centre = static_cast<long long>(std::floor(t));
  double sum = 0.0;
  for (long long n = centre - kReach + 1; n <= centre + kReach; ++n) {
    if (n < 0 || n >= static_cast<long long>(samples.size())) continue;
    const double x = t - static_cast<double>(n);
    const double ratio = x / kReach;
    if (std::abs(ratio) >= 1.0) continue;
    const double sinc = x == 0.0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
    const double window = BesselI0(10.0 * std::sqrt(1.0 - ratio * ratio)) / BesselI0(10.0);
    sum += samples[static_cast<std::size_t>(n)] * sinc * window;
  }
  return sum;
}

// Where the signal crosses the level nearest to time `near`, searched within `reach` samples.
inline std::optional<double> CrossingNear(std::span<const float> samples, double near, double level, double reach) {
  const auto first = static_cast<long long>(std::floor(near - reach));
  const auto last = static_cast<long long>(std::ceil(near + reach));
  std::optional<double> best;
  for (long long n = std::max(0LL, first); n < last && n + 1 < static_cast<long long>(samples.size()); ++n) {
    const double a = samples[static_cast<std::size_t>(n)] - level;
    const double b = samples[static_cast<std::size_t>(n + 1)] - level;
    if ((a < 0) == (b < 0)) continue;
    double low = static_cast<double>(n);
    double high = low + 1.0;
    const bool rising = a < 0;
    for (int step = 0; step < 20; ++step) {
      const double middle = (low + high) / 2.0;
      const bool below = ValueAt(samples, middle) - level < 0;
      if (below == rising) {
        low = middle;
      } else {
        high = middle;
      }
    }
    const double crossing = (low + high) / 2.0;
    if (!best || std::abs(crossing - near) < std::abs(*best - near)) best = crossing;
  }
  return best;
}

// The last stretch of sound in a rendering: where it starts, how long it lasts (from its first edge to
// where it comes to rest, in samples) and its pitch, from the swings between them.
struct SoundStretch {
  std::size_t start = 0;
  std::size_t length = 0;
  double hz = 0.0;
};

inline std::optional<SoundStretch> LastSound(std::span<const float> samples) {
  const double high = SquareSynth::kAmplitude / 2;
  // Within a tone the signal leaves its two levels only for the sample or two of an edge; a longer rest is
  // silence.
  constexpr std::size_t kLongestEdge = 8;
  std::size_t last = samples.size();
  while (last > 0 && std::abs(samples[last - 1]) < high) --last;
  if (last == 0) return std::nullopt;
  std::size_t first = last - 1;
  int swings = 0;
  for (std::size_t quiet = 0, i = last - 1; i-- > 0;) {
    if (std::abs(samples[i]) < high) {
      if (++quiet > kLongestEdge) break;
      continue;
    }
    quiet = 0;
    if ((samples[i] > 0) != (samples[first] > 0)) ++swings;
    first = i;
  }
  const auto start = CrossingNear(samples, static_cast<double>(first), samples[first] > 0 ? high : -high, 1.0);
  const auto end = CrossingNear(samples, static_cast<double>(last - 1), samples[last - 1] > 0 ? high : -high, 1.0);
  if (!start || !end) return std::nullopt;
  SoundStretch stretch;
  stretch.start = first;
  stretch.length = static_cast<std::size_t>(std::lround(*end - *start));
  // Each swing ends a half period.
  stretch.hz = swings > 0 ? kRate * (swings + 1) / (2.0 * (*end - *start)) : 0.0;
  return stretch;
}

}  // namespace problemas::testing
