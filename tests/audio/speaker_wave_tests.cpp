// The speaker's pure wave: where changes fall on an output's samples, what a hold does, and the queue that
// carries the events to an audio callback. Every moment is given, none read from a clock.
#include "platform/wave/speaker_wave.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "platform/audio/event_queue.hpp"
#include "platform/wave/tone_schedule.hpp"

namespace problemas {
namespace {

using namespace std::chrono_literals;
using Moment = ToneSchedule::Moment;

constexpr int kRate = 48000;
const Moment kStart = Moment(1000s);

TEST(ToneSchedule, ChangesFallOnTheScheduleALatencyAheadAndNeverGoBack) {
  ToneSchedule schedule(kRate, 40, 5);
  EXPECT_FALSE(schedule.Anchored());
  // The output is at sample 1000 when the first tone starts: it sounds a latency (1920 samples) later.
  schedule.StartFromSilence(kStart, 1000.0);
  EXPECT_EQ(schedule.Take(kStart), 2920);
  EXPECT_EQ(schedule.Take(kStart + 3ms), 2920 + 3 * 48);
  // A fraction of a sample is floored; an earlier moment (a clock that resynced back) stays put.
  EXPECT_EQ(schedule.Take(kStart + 3ms + 20us), 2920 + 3 * 48);
  EXPECT_EQ(schedule.Take(kStart + 1ms), 2920 + 3 * 48);
  EXPECT_EQ(schedule.Take(kStart + 10ms + 999999ns), 2920 + 10 * 48 + 47);
}

TEST(ToneSchedule, AToneFromSilenceMovesTheAnchorOnlyPastTheTolerance) {
  struct Case {
    double output_drift;  // samples the output ran ahead of the schedule by the second start
    bool moves;
  };
  for (const Case& c :
       {Case{0.0, false}, Case{239.0, false}, Case{-239.0, false}, Case{241.0, true}, Case{-241.0, true}}) {
    ToneSchedule schedule(kRate, 40, 5);
    schedule.StartFromSilence(kStart, 0.0);
    schedule.Take(kStart);
    // One second later the output should be at 48000 on the schedule's own terms.
    const Moment later = kStart + 1s;
    schedule.StartFromSilence(later, 48000.0 + c.output_drift);
    const std::int64_t stamp = schedule.Take(later);
    const std::int64_t kept = 1920 + 48000;
    EXPECT_EQ(stamp, c.moves ? std::llround(1920 + 48000 + c.output_drift) : kept) << c.output_drift;
    EXPECT_EQ(schedule.Anchors(), c.moves ? 2u : 1u) << c.output_drift;
  }
}

TEST(ToneSchedule, AnchoringBehindTheLastStampStillNeverGoesBack) {
  ToneSchedule schedule(kRate, 40, 5);
  schedule.StartFromSilence(kStart, 0.0);
  EXPECT_EQ(schedule.Take(kStart + 100ms), 1920 + 4800);
  // The output's estimate fell back: the new anchor starts at the last stamp, not before it.
  schedule.Anchor(kStart + 100ms, 0.0);
  EXPECT_EQ(schedule.Take(kStart + 100ms), 1920 + 4800);
  EXPECT_EQ(schedule.Take(kStart + 101ms), 1920 + 4800 + 48);
}

TEST(ToneSchedule, ADroppedLagIsLeftOutOfTheStampsUnlessTheOutputPlayedThroughIt) {
  struct Case {
    const char* name;
    double output_at;       // the output's sample when the program goes on, 2 s late, at 100 ms
    std::int64_t expected;  // the stamp of a change there
  };
  const Case cases[] = {
      // The output stood still with the program (a stopped process): 100 ms on from the start, as if
      // the stop had never been.
      {"stood still", 100 * 48.0, 1920 + 100 * 48},
      // It played on through the lag (a stalled program thread): the stamps would be behind it, so they
      // start again a latency ahead of it.
      {"played on", 2100 * 48.0, 2100 * 48 + 1920},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ToneSchedule schedule(kRate, 40, 5);
    schedule.StartFromSilence(kStart, 0.0);
    EXPECT_EQ(schedule.Take(kStart), 1920);
    const Moment goes_on = kStart + 2s + 100ms;
    schedule.Drop(2s, goes_on, c.output_at);
    EXPECT_EQ(schedule.Take(goes_on), c.expected);
    EXPECT_EQ(schedule.Take(goes_on + 10ms), c.expected + 480);
  }
}

TEST(ToneSchedule, StampsStayExactYearsAfterTheAnchor) {
  // Nanoseconds times the rate outgrow 64 bits some 53 hours after the anchor; the stamp must not.
  ToneSchedule schedule(kRate, 0, 5);
  schedule.Anchor(kStart, 0.0);
  for (const auto hours : {53h, 54h, 1000h, 24h * 365 * 10}) {
    const std::int64_t seconds = std::chrono::duration_cast<std::chrono::seconds>(hours).count();
    EXPECT_EQ(schedule.Stamp(kStart + hours + 1ms + 500us), seconds * kRate + 48 + 24) << hours.count() << " h";
  }
}

class Recorded final : public ToneSink {
 public:
  void Take(const ToneEvent& event) override { events.push_back(event); }
  std::vector<ToneEvent> events;
};

bool Same(const ToneEvent& a, const ToneEvent& b) {
  return a.sample == b.sample && a.divisor == b.divisor && a.immediate == b.immediate && a.kind == b.kind;
}

TEST(SpeakerWave, HoldStopsAtTheProgramsMomentAndGoesOnALatencyAheadOfTheOutput) {
  Recorded sink;
  SpeakerWave wave(kRate, 40, 5, sink);
  wave.Sound(2000, kStart, 0.0);
  wave.NoSound(kStart + 10ms);
  wave.NoSound(kStart + 11ms);  // already silent: nothing new
  wave.Sound(1193, kStart + 20ms, 900.0);
  // Held 5 ms into the tone; the program's calls meanwhile wait; let go when the output is at 10000.
  wave.Hold(true, kStart + 25ms, 1200.0);
  wave.Hold(true, kStart + 26ms, 1250.0);
  wave.Sound(1500, kStart + 25ms, 1300.0);
  wave.Hold(false, kStart + 2s, 10000.0);
  wave.NoSound(kStart + 2s + 4ms);
  using Kind = ToneEvent::Kind;
  const std::vector<ToneEvent> expected = {
      {1920, 2000},
      {1920 + 480, 0},
      {1920 + 960, 1193},
      {1920 + 1200, 1193, false, Kind::kHold},
      {10000 + 1920, 1500, false, Kind::kGoOn},
      {10000 + 1920 + 192, 0},
  };
  ASSERT_EQ(sink.events.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_TRUE(Same(sink.events[i], expected[i]))
        << i << ": " << sink.events[i].sample << " " << sink.events[i].divisor;
  }
}

TEST(SpeakerWave, AHoldBetweenSamplesMovesTheRestOfTheToneAsFarAsTheChangesAfterIt) {
  // The program's changes fall on whole milliseconds (48 samples); a hold and its end fall anywhere. Here
  // both fall 0.6 of a sample past one: stamped from their own moments, the tone's rest after the hold
  // would start a sample later than the changes after it are moved.
  constexpr auto kPastSample = 12500ns;  // 0.6 of a sample
  Recorded sink;
  SpeakerWave wave(kRate, 40, 5, sink);
  wave.Sound(1000, kStart, 0.0);
  const Moment hold = kStart + 5ms + kPastSample;
  const Moment go_on = hold + 2s + kPastSample;
  wave.Hold(true, hold, 100.0);
  wave.Hold(false, go_on, 100.0 + 96001.0);  // the output kept its pace meanwhile
  wave.NoSound(kStart + 10ms + (go_on - hold));
  ASSERT_EQ(sink.events.size(), 4u);
  const std::int64_t stop = sink.events[1].sample;
  const std::int64_t goes_on = sink.events[2].sample;
  const std::int64_t end = sink.events[3].sample;
  EXPECT_EQ(stop, 1920 + 240);
  // Unheld, the tone would have ended 240 samples after the stop: held, it has as much left to play.
  EXPECT_EQ(end - goes_on, 240);
  EXPECT_EQ(end, 1920 + 480 + 96000);
  EXPECT_EQ(wave.Schedule().Anchors(), 1u);
}

TEST(SpeakerWave, HeldInSilenceThereIsNothingToStopOrGoOnWith) {
  Recorded sink;
  SpeakerWave wave(kRate, 40, 5, sink);
  wave.Hold(true, kStart, 0.0);
  wave.Hold(false, kStart + 1s, 48000.0);
  EXPECT_TRUE(sink.events.empty());
  wave.Sound(1000, kStart + 1s, 48000.0);
  ASSERT_EQ(sink.events.size(), 1u);
  EXPECT_EQ(sink.events[0].sample, 48000 + 1920);
}

TEST(EventQueue, AFullQueueRefusesTheNewestAndKeepsEverythingBeforeIt) {
  EventQueue<int, 4> queue;
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(queue.Push(i));
  EXPECT_FALSE(queue.Push(4));
  // Taking one makes room for exactly one more; the order is the order of the pushes that were taken.
  ASSERT_EQ(queue.Peek(), 0);
  queue.Drop();
  EXPECT_TRUE(queue.Push(5));
  EXPECT_FALSE(queue.Push(6));
  std::vector<int> taken;
  while (const auto value = queue.Peek()) {
    taken.push_back(*value);
    queue.Drop();
  }
  EXPECT_EQ(taken, (std::vector<int>{1, 2, 3, 5}));
  EXPECT_FALSE(queue.Peek().has_value());
}

}  // namespace
}  // namespace problemas
