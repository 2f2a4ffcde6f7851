// The page's speaker: the program's calls as messages with their moments (WebSpeaker), and the audio
// thread's wave that stamps them on its own frames (PageWave). The worklet is played here by hand: the
// messages arrive between blocks, at frames the test chooses; no wall clock anywhere.
#include "platform/web/web_speaker.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "platform/web/page_wave.hpp"

namespace problemas {
namespace {

using namespace std::chrono_literals;
using TimePoint = RealClock::SteadyClock::time_point;
constexpr int kRate = 48000;
constexpr int kBlock = 128;  // the worklet's render quantum
constexpr std::int64_t kLatency = kRate * PageWave::kLatencyMs / 1000;

std::int64_t Ns(TimePoint moment) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(moment.time_since_epoch()).count();
}

// What the page's thread sends, as it sends it.
struct Message {
  enum class Type { kTone, kHold, kFinish, kSilence } type;
  int value = 0;  // the divisor, or held
  std::int64_t ns = 0;
};

class MessageOutput final : public SoundOutput {
 public:
  void Tone(int divisor, std::int64_t due_ns) override { sent.push_back({Message::Type::kTone, divisor, due_ns}); }
  void Hold(bool held, std::int64_t moment_ns) override {
    sent.push_back({Message::Type::kHold, held ? 1 : 0, moment_ns});
  }
  void Finish() override { sent.push_back({Message::Type::kFinish}); }
  void Silence() override { sent.push_back({Message::Type::kSilence}); }
  void Told(std::int64_t clock_ms, int hz) override { told.emplace_back(clock_ms, hz); }
  std::vector<Message> sent;
  std::vector<std::pair<std::int64_t, int>> told;
};

struct FakeTime {
  TimePoint now = TimePoint(50s);
};

class InstantSleeper final : public RealClock::Sleeper {
 public:
  explicit InstantSleeper(FakeTime& time) : time_(time) {}
  RealClock::SteadyClock::duration SleepUntil(TimePoint due) override {
    time_.now = std::max(time_.now, due);
    return {};
  }

 private:
  FakeTime& time_;
};

TEST(WebSpeaker, EveryCallGoesToTheAudioThreadWithItsMomentOnTheSchedule) {
  FakeTime time;
  RealClock clock([&] { return time.now; });
  InstantSleeper sleeper(time);
  clock.SetSleeper(&sleeper);
  MessageOutput output;
  WebSpeaker speaker(clock, output, [&] { return time.now; });
  const TimePoint start = clock.Due();
  speaker.Sound(1000);
  clock.Wait(3);
  speaker.NoSound();
  speaker.NoSound();
  clock.Wait(2);
  time.now += 700us;  // hidden between two waits
  speaker.Hold(true);
  speaker.Hold(true);
  speaker.Hold(false);
  speaker.Finish();
  speaker.Sound(400);  // after the end: told, not played
  speaker.Stop();
  using Type = Message::Type;
  const std::vector<std::tuple<Type, int, std::int64_t>> expected = {
      {Type::kTone, TimerDivisor(1000), Ns(start)},
      {Type::kTone, 0, Ns(start + 3ms)},
      {Type::kHold, 1, Ns(start + 5ms + 700us)},
      {Type::kHold, 0, Ns(start + 5ms + 700us)},
      {Type::kFinish, 0, 0},
  };
  ASSERT_EQ(output.sent.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(std::make_tuple(output.sent[i].type, output.sent[i].value, output.sent[i].ns), expected[i]) << i;
  }
  EXPECT_EQ(output.told, (std::vector<std::pair<std::int64_t, int>>{{0, 1000}, {3, 0}, {3, 0}, {5, 400}}));
}

TEST(WebSpeaker, StoppedItSilencesTheOutputOnce) {
  FakeTime time;
  RealClock clock([&] { return time.now; });
  MessageOutput output;
  WebSpeaker speaker(clock, output, [&] { return time.now; });
  speaker.Sound(1000);
  speaker.Stop();
  speaker.Stop();
  speaker.Finish();
  ASSERT_EQ(output.sent.size(), 2u);
  EXPECT_EQ(output.sent[1].type, Message::Type::kSilence);
}

TEST(WebSpeaker, TheGamesSoundSwitchedOffFinishesTheOutput) {
  FakeTime time;
  RealClock clock([&] { return time.now; });
  MessageOutput output;
  WebSpeaker speaker(clock, output, [&] { return time.now; });
  speaker.SetInUse(true);
  speaker.Sound(400);
  speaker.SetInUse(false);
  speaker.Sound(400);
  speaker.Hold(true);
  ASSERT_EQ(output.sent.size(), 2u);
  EXPECT_EQ(output.sent[0].type, Message::Type::kTone);
  EXPECT_EQ(output.sent[1].type, Message::Type::kFinish);
}

// The worklet: renders block after block; before each block, the messages due to arrive by then.
class Worklet {
 public:
  struct Arrival {
    std::int64_t frame;  // the block it is read before
    std::function<void(PageWave&)> message;
  };

  std::vector<float> Run(std::vector<Arrival> arrivals, std::int64_t frames) {
    std::vector<float> out;
    std::size_t next = 0;
    while (static_cast<std::int64_t>(out.size()) < frames) {
      while (next < arrivals.size() && arrivals[next].frame <= wave.Frames()) arrivals[next++].message(wave);
      const auto block = wave.Render(kBlock);
      out.insert(out.end(), block.begin(), block.end());
      quiet.push_back(wave.Quiet());
    }
    return out;
  }

  PageWave wave{kRate};
  std::vector<bool> quiet;  // after each block
};

const TimePoint kT0 = TimePoint(10s);

std::function<void(PageWave&)> ToneAt(int divisor, std::chrono::nanoseconds after) {
  return [=](PageWave& wave) { wave.Tone(divisor, Ns(kT0 + after)); };
}

std::function<void(PageWave&)> HoldAt(bool held, std::chrono::nanoseconds after) {
  return [=](PageWave& wave) { wave.Hold(held, Ns(kT0 + after)); };
}

TEST(PageWave, TheOutputsOwnFramesTimeTheSoundALatencyAfterTheFirstArrival) {
  // The output starts late: the click's two messages are both there before its first block. A tone
  // sequence then follows on the schedule however its messages' arrivals jitter.
  Worklet worklet;
  const std::vector<float> heard = worklet.Run(
      {
          {0, ToneAt(2983, 0ms)},
          {0, ToneAt(0, 10ms)},
          {2000, ToneAt(1193, 30ms)},
          {2500, ToneAt(5966, 33ms)},
          {3900, ToneAt(0, 36ms)},
      },
      kLatency + 100 * 48);
  const std::vector<ToneEvent> events = {{kLatency, 2983},
                                         {kLatency + 480, 0},
                                         {kLatency + 30 * 48, 1193},
                                         {kLatency + 33 * 48, 5966},
                                         {kLatency + 36 * 48, 0}};
  const std::vector<float> expected = RenderTone(events, static_cast<std::int64_t>(heard.size()), kRate);
  for (std::size_t i = 0; i < heard.size(); ++i) ASSERT_FLOAT_EQ(heard[i], expected[i]) << "frame " << i;
  EXPECT_EQ(worklet.wave.LateEvents(), 0u);
}

TEST(PageWave, AHoldIsASilenceInsertedAtTheHoldAndNothingElseChanged) {
  // A 300 Hz tone (its half period not a whole number of frames), held 7.3 ms in for exactly a second of
  // the program's time, then stopped at 27 ms of the program's time, on its grid of whole milliseconds.
  constexpr int kDivisor = 3977;
  Worklet plain;
  const std::int64_t length = kLatency + 48 * 200;
  const std::vector<float> without = plain.Run({{0, ToneAt(kDivisor, 0ms)}, {200, ToneAt(0, 27ms)}}, length);
  // The wave stopped at 7.3 ms past the first tone, a step the synth drew.
  const std::int64_t stop = kLatency + 7 * 48 + 14;  // 7.3 ms is 350.4 frames: floored
  struct Case {
    const char* output;
    std::int64_t shown_at;  // the output's frame when the page is shown again
    std::int64_t go_on;     // where the held tone goes on, in the same phase
  };
  const Case cases[] = {
      // Rendering on meanwhile (silence): the schedule stands, and the silence is the hold's second to the
      // frame, however late the message that lets go arrives.
      {"kept running", 48000 + 350 + 600, stop + 48000},
      {"kept running, let go late", 48000 + 350 + 1300, stop + 48000},
      // Suspended meanwhile, the output ran only 52000 frames in the program's second: it goes on a
      // latency after the block the message is read before, less the 0.4 of a frame that the stop was
      // floored by, so that the tone's rest is as long as unheld.
      {"suspended", 48000 + 4000, (52000 - 52000 % kBlock + kBlock) + kLatency - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    Worklet held;
    const std::vector<float> with = held.Run({{0, ToneAt(kDivisor, 0ms)},
                                              {300, HoldAt(true, 7300us)},
                                              {c.shown_at, HoldAt(false, 1s + 7300us)},
                                              {c.shown_at + 200, ToneAt(0, 1s + 27ms)}},
                                             length + c.shown_at + 2000);
    const std::int64_t inserted = c.go_on - stop;
    constexpr std::int64_t kStep = SquareSynth::kHalfWidth;
    float largest_without = 0.0f;
    for (std::size_t i = 1; i < without.size(); ++i) {
      largest_without = std::max(largest_without, std::abs(without[i] - without[i - 1]));
    }
    // Frame by frame of the recording with the hold, against the one without it.
    for (std::int64_t i = 0; i < static_cast<std::int64_t>(with.size()); ++i) {
      const std::size_t at = static_cast<std::size_t>(i);
      if (i < stop - kStep) {
        ASSERT_FLOAT_EQ(with[at], without[at]) << "before the hold, frame " << i;
      } else if (i > stop + kStep && i < c.go_on - kStep) {
        ASSERT_EQ(with[at], 0.0f) << "held, frame " << i;
      } else if (i > c.go_on + kStep && i - inserted < static_cast<std::int64_t>(without.size())) {
        ASSERT_NEAR(with[at], without[static_cast<std::size_t>(i - inserted)], 1e-6) << "after the hold, frame " << i;
      }
    }
    for (std::size_t i = 1; i < with.size(); ++i) ASSERT_LE(std::abs(with[i] - with[i - 1]), largest_without) << i;
    EXPECT_EQ(held.wave.LateEvents(), 0u);
  }
}

TEST(PageWave, QuietOnceEverythingStampedHasBeenHeard) {
  Worklet worklet;
  worklet.Run({{0, ToneAt(2983, 0ms)}, {0, ToneAt(0, 10ms)}}, kLatency + 480 + 20 * kBlock);
  // Quiet from the block after the click's end and the step's settling, not before.
  const std::int64_t settled = kLatency + 480 + SquareSynth::kHalfWidth;
  for (std::size_t block = 0; block < worklet.quiet.size(); ++block) {
    const std::int64_t end = static_cast<std::int64_t>(block + 1) * kBlock;
    EXPECT_EQ(worklet.quiet[block], end > settled) << "block " << block;
  }
}

}  // namespace
}  // namespace problemas
