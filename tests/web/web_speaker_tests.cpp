#include "platform/web/web_speaker.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <algorithm>
#include <utility>
#include <vector>

namespace problemas {
namespace {

using TimePoint = RealClock::SteadyClock::time_point;

double Milliseconds(TimePoint moment) {
  return std::chrono::duration<double, std::milli>(moment.time_since_epoch()).count();
}

// An output whose frames run exactly with the steady clock, and that keeps every sample it is given; as
// the page's worklet, a later block replaces what an earlier one had for the same frames.
class RecordingOutput final : public SoundOutput {
 public:
  static constexpr int kRate = 48000;
  int Rate() const override { return running ? kRate : 0; }
  double FrameAt(double moment_ms) override { return moment_ms * kRate / 1000.0; }
  void Play(std::int64_t first, std::span<const float> samples) override {
    if (played_until >= 0 && contiguous) {
      EXPECT_EQ(first, played_until) << "blocks follow each other without gap or overlap";
    }
    if (played_from < 0) played_from = first;
    ASSERT_GE(first, played_from);
    const auto end = static_cast<std::size_t>(first - played_from) + samples.size();
    if (samples_.size() < end) samples_.resize(end);
    std::copy(samples.begin(), samples.end(), samples_.begin() + (first - played_from));
    played_until = std::max(played_until, first + static_cast<std::int64_t>(samples.size()));
  }
  void Told(std::int64_t clock_ms, int hz) override { told.emplace_back(clock_ms, hz); }

  float At(std::int64_t frame) const { return samples_[static_cast<std::size_t>(frame - played_from)]; }

  bool running = true;
  bool contiguous = true;
  std::int64_t played_from = -1;
  std::int64_t played_until = -1;
  std::vector<std::pair<std::int64_t, int>> told;

 private:
  std::vector<float> samples_;
};

// Waits that pass at once: the clock's schedule runs ahead of the wall clock, which the test then walks
// through by hand.
class InstantSleeper final : public RealClock::Sleeper {
 public:
  RealClock::SteadyClock::duration SleepUntil(RealClock::SteadyClock::time_point) override { return {}; }
};

TEST(WebSpeakerTest, ATonePlaysItsScheduleSampleForSampleALatencyLater) {
  RealClock clock;
  InstantSleeper sleeper;
  clock.SetSleeper(&sleeper);
  RecordingOutput output;
  WebSpeaker speaker(clock, output);
  const TimePoint start = RealClock::SteadyClock::now();
  speaker.Pump(start);

  // Far enough ahead that the wall clock cannot have passed it when the tone starts.
  clock.Wait(500);
  const TimePoint tone_due = clock.Due();
  speaker.Sound(1000);
  clock.Wait(1);
  speaker.NoSound();
  clock.Wait(3);
  speaker.Sound(5000);
  clock.Wait(2);
  speaker.NoSound();
  for (int ms = 5; ms <= 700; ms += 5) speaker.Pump(start + std::chrono::milliseconds(ms));

  // The first change sounds a latency after its moment on the schedule (the schedule was ahead of the
  // wall clock); the rest follow on the schedule, 48 frames a millisecond.
  const std::int64_t first = std::llround(output.FrameAt(Milliseconds(tone_due))) +
                             RecordingOutput::kRate * WebSpeaker::kLatencyMs / 1000;
  const std::vector<ToneEvent> events = {
      {first, TimerDivisor(1000)}, {first + 48, 0}, {first + 4 * 48, TimerDivisor(5000)}, {first + 6 * 48, 0}};
  const std::int64_t length = 10 * 48;
  std::vector<ToneEvent> shifted = events;
  const std::int64_t from = first - 2 * 48;
  for (ToneEvent& event : shifted) event.sample -= from;
  const std::vector<float> expected = RenderTone(shifted, length, RecordingOutput::kRate);
  ASSERT_LE(output.played_from, from);
  ASSERT_GE(output.played_until, from + length);
  for (std::int64_t i = 0; i < length; ++i) {
    ASSERT_FLOAT_EQ(output.At(from + i), expected[static_cast<std::size_t>(i)]) << "frame " << i;
  }
  EXPECT_EQ(speaker.LateEvents(), 0u);
  EXPECT_EQ(output.told, (std::vector<std::pair<std::int64_t, int>>{{500, 1000}, {501, 0}, {504, 5000}, {506, 0}}));
}

TEST(WebSpeakerTest, EveryChangeIsToldWhileTheOutputWaitsForThePlayersFirstKey) {
  RealClock clock;
  InstantSleeper sleeper;
  clock.SetSleeper(&sleeper);
  RecordingOutput output;
  output.running = false;
  WebSpeaker speaker(clock, output);
  speaker.Pump(RealClock::SteadyClock::now());
  clock.Wait(100);
  speaker.Sound(400);
  clock.Wait(100);
  speaker.NoSound();
  speaker.NoSound();
  speaker.Pump(RealClock::SteadyClock::now());
  EXPECT_FALSE(speaker.Playing());
  EXPECT_EQ(output.played_from, -1);
  EXPECT_EQ(output.told, (std::vector<std::pair<std::int64_t, int>>{{100, 400}, {200, 0}, {200, 0}}));
}

TEST(WebSpeakerTest, HeldTheSpeakerIsSilentAtOnceAndThenTheToneGoesOn) {
  RealClock clock;
  InstantSleeper sleeper;
  clock.SetSleeper(&sleeper);
  RecordingOutput output;
  WebSpeaker speaker(clock, output);
  const TimePoint start = RealClock::SteadyClock::now();
  speaker.Pump(start);
  speaker.Sound(440);
  for (int ms = 10; ms <= 100; ms += 10) speaker.Pump(start + std::chrono::milliseconds(ms));
  const std::int64_t sounding_until = output.played_until;
  EXPECT_NE(output.At(sounding_until - 1), 0.0f);

  speaker.Hold(true);
  for (int ms = 110; ms <= 200; ms += 10) speaker.Pump(start + std::chrono::milliseconds(ms));
  // A band-limited step's width after the hold, all is silence.
  for (std::int64_t frame = sounding_until + 2 * SquareSynth::kHalfWidth; frame < output.played_until; ++frame) {
    ASSERT_EQ(output.At(frame), 0.0f) << frame - sounding_until;
  }

  // Shown again, the tone that was sounding goes on; the output's frames are counted afresh.
  output.contiguous = false;
  speaker.Hold(false);
  const std::int64_t held_until = output.played_until;
  for (int ms = 210; ms <= 300; ms += 10) speaker.Pump(start + std::chrono::milliseconds(ms));
  bool sounds = false;
  for (std::int64_t frame = held_until; frame < output.played_until; ++frame) sounds = sounds || output.At(frame) != 0.0f;
  EXPECT_TRUE(sounds);
}

}  // namespace
}  // namespace problemas
