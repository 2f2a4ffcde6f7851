#include "platform/wave/square_synth.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <complex>

#include "audio/tone_analysis.hpp"

namespace problemas::testing {
namespace {

constexpr double kAmplitude = SquareSynth::kAmplitude;

// The success melody, then the short cues with their silences: every kind of boundary the game makes.
std::vector<ToneEvent> MelodyEvents() {
  HeadlessPc hw;
  Pc pc(hw.AsDevices());
  pc.Delay(5);
  pc.Fanfare();
  pc.Delay(30);
  pc.PromptBeep();
  pc.Delay(7);
  pc.KeyClick();
  pc.WordClick();
  pc.Delay(30);
  return ToSamples(hw.speaker.Events());
}

class FanfareRendering : public ::testing::Test {
 protected:
  std::vector<ToneEvent> events = MelodyEvents();
  std::int64_t length = events.back().sample + kRate / 10;
  std::vector<float> out = RenderTone(events, length, kRate);
  std::vector<ExpectedEdge> edges = TimerEdges(events, 0.0);
};

// Two level changes closer than a sample (the timer reprogrammed just after it swung) make a pulse that no
// band-limited signal can resolve: they are checked as the pulse they make, not one by one.
bool Resolvable(const std::vector<ExpectedEdge>& edges, std::size_t i, double apart) {
  return (i == 0 || edges[i].time - edges[i - 1].time >= apart) &&
         (i + 1 == edges.size() || edges[i + 1].time - edges[i].time >= apart);
}

TEST_F(FanfareRendering, EveryEdgeFallsWithinAQuarterSampleOfTheTimersEdge) {
  ASSERT_GT(edges.size(), 2000u);
  double worst_swing = 0.0;
  double worst_rest = 0.0;
  int pulses = 0;
  for (std::size_t i = 0; i < edges.size(); ++i) {
    const ExpectedEdge& edge = edges[i];
    if (!Resolvable(edges, i, 1.0)) {
      ++pulses;
      continue;
    }
    const double level = kAmplitude * (edge.from + edge.to) / 2.0;
    const auto found = CrossingNear(out, edge.time, level, 2.0);
    ASSERT_TRUE(found) << "no edge near sample " << edge.time;
    const double error = std::abs(*found - edge.time);
    if (edge.from != 0 && edge.to != 0) {
      worst_swing = std::max(worst_swing, error);
    } else {
      worst_rest = std::max(worst_rest, error);  // onsets and stops
    }
  }
  std::printf("edges %zu (%d in sub-sample pulses), worst swing error %.4f samples, worst onset/stop error %.4f\n",
              edges.size(), pulses, worst_swing, worst_rest);
  EXPECT_LE(worst_swing, 0.25);
  EXPECT_LE(worst_rest, 1.0);
  // Between the edges the wave holds the timer's level: no edge that the timer would not make, none missing.
  for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
    if (edges[i + 1].time - edges[i].time < 3.0) continue;
    const auto middle = static_cast<std::size_t>(std::lround((edges[i].time + edges[i + 1].time) / 2.0));
    ASSERT_NEAR(out[middle], kAmplitude * edges[i].to, 0.25 * kAmplitude) << "sample " << middle;
  }
}

TEST_F(FanfareRendering, EveryNoteOfEightHalfPeriodsHasItsTimerPitch) {
  double worst_cents = 0.0;
  int notes = 0;
  for (std::size_t i = 0; i + 1 < events.size(); ++i) {
    if (events[i].divisor == 0) continue;
    const auto start = static_cast<double>(events[i].sample);
    const auto end = static_cast<double>(events[i + 1].sample);
    // Every swing of the note, less the tick that an odd divisor keeps it high longer: then one every
    // divisor / 2 ticks.
    std::vector<std::pair<double, double>> swings;  // ordinal in the note, time
    int half_periods = 0;
    for (std::size_t e = 0; e < edges.size(); ++e) {
      const ExpectedEdge& edge = edges[e];
      if (edge.time <= start || edge.time >= end || edge.from == 0 || edge.to == 0) continue;
      ++half_periods;
      // The swings next to the note's own start and end are pulled by the restart there: the line goes
      // through the ones inside.
      if (e == 0 || e + 1 == edges.size() || edges[e - 1].time <= start || edges[e + 1].time >= end) continue;
      const double odd_tick = edge.to < 0 && events[i].divisor % 2 == 1 ? 0.5 * kRate / kTimerHz : 0.0;
      swings.emplace_back(half_periods, *CrossingNear(out, edge.time, 0.0, 1.0) - odd_tick);
    }
    if (half_periods < 8) continue;
    ++notes;
    // Least squares line through the swings: its slope is the half-period.
    const double n = static_cast<double>(swings.size());
    double mean_k = 0.0;
    double mean_t = 0.0;
    for (const auto& [k, t] : swings) {
      mean_k += k / n;
      mean_t += t / n;
    }
    double numerator = 0.0;
    double denominator = 0.0;
    for (const auto& [k, t] : swings) {
      numerator += (k - mean_k) * (t - mean_t);
      denominator += (k - mean_k) * (k - mean_k);
    }
    const double measured_hz = kRate / (2.0 * numerator / denominator);
    const double timer_hz = static_cast<double>(kTimerHz) / events[i].divisor;
    const double cents = std::abs(1200.0 * std::log2(measured_hz / timer_hz));
    worst_cents = std::max(worst_cents, cents);
  }
  std::printf("notes measured %d, worst pitch error %.4f cents\n", notes, worst_cents);
  EXPECT_GT(notes, 300);
  EXPECT_LE(worst_cents, 1.0);
}

TEST_F(FanfareRendering, ExactSilenceFromOneMillisecondAfterEveryStop) {
  int stops = 0;
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (events[i].divisor != 0) continue;
    ++stops;
    const std::int64_t quiet_from = events[i].sample + kRate / 1000;
    const std::int64_t quiet_to = i + 1 < events.size() ? events[i + 1].sample - SquareSynth::kHalfWidth : length;
    for (std::int64_t s = quiet_from; s < quiet_to; ++s) ASSERT_EQ(out[static_cast<std::size_t>(s)], 0.0f) << s;
  }
  EXPECT_EQ(stops, 4);
  // And nothing before the first note.
  for (std::int64_t s = 0; s < events.front().sample - SquareSynth::kHalfWidth; ++s) ASSERT_EQ(out[s], 0.0f);
}

// Radix-2 FFT, in place.
void Fft(std::vector<std::complex<double>>& a) {
  const std::size_t n = a.size();
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (std::size_t length = 2; length <= n; length <<= 1) {
    const std::complex<double> step = std::polar(1.0, -2.0 * std::numbers::pi / static_cast<double>(length));
    for (std::size_t i = 0; i < n; i += length) {
      std::complex<double> w = 1.0;
      for (std::size_t k = 0; k < length / 2; ++k) {
        const std::complex<double> u = a[i + k];
        const std::complex<double> v = a[i + k + length / 2] * w;
        a[i + k] = u + v;
        a[i + k + length / 2] = u - v;
        w *= step;
      }
    }
  }
}

TEST(SquareSynth, HighTonesDoNotAliasIntoTheAudibleBand) {
  for (const int hz : {10000, 7000, 5000, 1000}) {
    const int divisor = TimerDivisor(hz);
    const double pitch = static_cast<double>(kTimerHz) / divisor;
    const std::vector<ToneEvent> events = {{100, divisor}};
    const std::vector<float> out = RenderTone(events, 100 + 2 * 32768, kRate);
    constexpr std::size_t kSize = 32768;
    std::vector<std::complex<double>> spectrum(kSize);
    for (std::size_t i = 0; i < kSize; ++i) {
      // Blackman-Harris: sidelobes far below what is measured.
      const double x = 2.0 * std::numbers::pi * static_cast<double>(i) / kSize;
      const double window = 0.35875 - 0.48829 * std::cos(x) + 0.14128 * std::cos(2 * x) - 0.01168 * std::cos(3 * x);
      spectrum[i] = out[20000 + i] * window;
    }
    Fft(spectrum);
    const double bin_hz = static_cast<double>(kRate) / kSize;
    const auto magnitude = [&](std::size_t bin) { return std::abs(spectrum[bin]); };
    double fundamental = 0.0;
    for (std::size_t bin = 0; bin < kSize / 2; ++bin) {
      if (std::abs(static_cast<double>(bin) * bin_hz - pitch) < 5 * bin_hz)
        fundamental = std::max(fundamental, magnitude(bin));
    }
    double worst_db = -400.0;
    for (std::size_t bin = 1; static_cast<double>(bin) * bin_hz < 20000.0; ++bin) {
      const double f = static_cast<double>(bin) * bin_hz;
      // The true harmonics below half the sample rate are the tone itself.
      bool harmonic = false;
      for (int m = 1; m * pitch < kRate / 2.0; ++m) harmonic = harmonic || std::abs(f - m * pitch) < 8 * bin_hz;
      if (harmonic || f < 40.0) continue;
      worst_db = std::max(worst_db, 20.0 * std::log10(magnitude(bin) / fundamental));
    }
    std::printf("%d Hz (timer %.1f Hz): strongest alias %.1f dB\n", hz, pitch, worst_db);
    EXPECT_LE(worst_db, -40.0) << hz;
  }
}

TEST(SquareSynth, LevelNearMinusTwelveDecibelsWithHeadroomAndNoOffset) {
  const std::vector<ToneEvent> events = {{100, TimerDivisor(440)}, {48100, 0}};
  const std::vector<float> out = RenderTone(events, 60000, kRate);
  double sum_squares = 0.0;
  double sum = 0.0;
  float peak = 0.0f;
  for (std::size_t i = 100; i < 48100; ++i) {
    sum_squares += out[i] * out[i];
    sum += out[i];
  }
  for (float sample : out) peak = std::max(peak, std::abs(sample));
  const double rms_db = 10.0 * std::log10(sum_squares / 48000.0);
  EXPECT_NEAR(rms_db, -12.0, 0.5);
  EXPECT_LT(20.0 * std::log10(peak), -9.0);
  // The wave swings around zero: no offset to thump at its start and its end.
  EXPECT_LT(std::abs(sum / 48000.0), 0.002);
  EXPECT_EQ(out.back(), 0.0f);
}

TEST(SquareSynth, LateEventsPlayAtOnceAndAreCounted) {
  SquareSynth synth(kRate);
  std::vector<float> block(480);
  synth.Render(block);
  EXPECT_TRUE(synth.Schedule({100, TimerDivisor(1000)}));  // its sample has been played already
  EXPECT_TRUE(synth.Schedule({2000, 0}));
  EXPECT_EQ(synth.LateEvents(), 1u);
  synth.Render(block);
  // The tone started at the first sample still open to a whole step.
  const auto onset = CrossingNear(block, 16.0, kAmplitude / 2, 2.0);
  ASSERT_TRUE(onset);
  EXPECT_NEAR(480.0 + *onset, 480.0 + SquareSynth::kHalfWidth, 1.0);
}

TEST(SquareSynth, ABurstOfLateEventsInOneCallbackEndsOnItsLastLevel) {
  // A stalled audio thread finds a long run of key clicks waiting: every one of them late, all on the
  // same first open sample, where only the last one counts.
  const struct {
    int events;
    int last_divisor;
  } cases[] = {{200, 0}, {201, TimerDivisor(1000)}};
  for (const auto& burst : cases) {
    SCOPED_TRACE(burst.events);
    SquareSynth synth(kRate);
    SquareSynth reference(kRate);
    std::vector<float> block(480);
    std::vector<float> expected(480);
    synth.Render(block);
    reference.Render(expected);
    for (int i = 0; i < burst.events; ++i) {
      ASSERT_TRUE(synth.Schedule({100 + i, i % 2 == 0 ? TimerDivisor(1000) : 0}));
    }
    EXPECT_EQ(synth.LateEvents(), static_cast<std::uint64_t>(burst.events));
    ASSERT_TRUE(reference.Schedule({480 + SquareSynth::kHalfWidth, burst.last_divisor}));
    for (int round = 0; round < 3; ++round) {
      synth.Render(block);
      reference.Render(expected);
      for (std::size_t i = 0; i < block.size(); ++i) ASSERT_NEAR(block[i], expected[i], 1e-6) << round << ":" << i;
    }
    EXPECT_EQ(synth.Sounding(), burst.last_divisor != 0);
    if (burst.last_divisor == 0) {
      EXPECT_TRUE(synth.Settled());
      EXPECT_EQ(block.back(), 0.0f);
    }
  }
}

TEST(SquareSynth, InaudiblyHighTonesRestAtZero) {
  const std::vector<ToneEvent> events = {{100, 40}};  // 29830 Hz: above half the sample rate
  const std::vector<float> out = RenderTone(events, 2000, kRate);
  for (float sample : out) EXPECT_EQ(sample, 0.0f);
}

}  // namespace
}  // namespace problemas::testing

namespace problemas::testing {
namespace {

TEST(SquareSynthVolume, TheVolumeScalesTheWaveAndAChangeGlidesWithoutAClick) {
  const std::vector<ToneEvent> events = {{100, TimerDivisor(440)}};
  constexpr std::int64_t kLength = kRate / 5;
  const std::vector<float> full = RenderTone(events, kLength, kRate);
  SquareSynth half(kRate);
  half.SetVolume(0.5);
  ASSERT_TRUE(half.Schedule(events[0]));
  std::vector<float> halved(static_cast<std::size_t>(kLength));
  half.Render(halved);
  for (std::size_t i = 0; i < halved.size(); ++i) ASSERT_FLOAT_EQ(halved[i], 0.5f * full[i]) << i;

  // Muted mid-tone: silent 10 ms later, and no step on the way larger than the wave's own.
  SquareSynth muted(kRate);
  ASSERT_TRUE(muted.Schedule(events[0]));
  std::vector<float> before(static_cast<std::size_t>(kRate / 10));
  muted.Render(before);
  muted.SetVolume(0.0);
  muted.SetVolume(-3.0);  // below the range: mute as well
  std::vector<float> after(static_cast<std::size_t>(kRate / 10));
  muted.Render(after);
  float largest = 0.0f;
  for (std::size_t i = 1; i < full.size(); ++i) largest = std::max(largest, std::abs(full[i] - full[i - 1]));
  float previous = before.back();
  for (std::size_t i = 0; i < after.size(); ++i) {
    ASSERT_LE(std::abs(after[i] - previous), largest) << i;
    previous = after[i];
    if (i >= static_cast<std::size_t>(kRate / 100)) {
      ASSERT_EQ(after[i], 0.0f) << i;
    }
  }
}

}  // namespace
}  // namespace problemas::testing
