#include "title_recording.hpp"

#include <stdexcept>

#include "pc/pc.hpp"
#include "program/main_program.hpp"
#include "title/title_sequence.hpp"

namespace problemas::snapshot {

namespace {

// The virtual clock, taking a copy of the screen at every sampling moment that a wait passes. Writing
// takes no time, so the screen at a moment is the one that stands when the clock leaves it: a wait that
// starts at or runs across a sampling moment shows everything drawn before it.
class SamplingClock final : public Clock {
 public:
  explicit SamplingClock(const TextScreen& screen) : screen_(screen) {}

  void Wait(int ms) override {
    if (ms <= 0) return;
    if (sampling_) SampleBefore(now_ + ms);
    now_ += ms;
  }
  std::int64_t Now() const override { return now_; }

  void StartSampling() {
    sampling_ = true;
    start_ = now_;
    next_sample_ = now_;
  }
  bool Sampling() const { return sampling_; }
  std::int64_t Start() const { return start_; }
  std::int64_t NextSample() const { return next_sample_; }

  // The current screen for every sampling moment before `until` not yet taken.
  void SampleBefore(std::int64_t until) {
    for (; next_sample_ < until; next_sample_ += kSampleMs) screens_.push_back(screen_);
  }
  std::vector<TextScreen> TakeScreens() { return std::move(screens_); }

 private:
  const TextScreen& screen_;
  std::int64_t now_ = 0;
  bool sampling_ = false;
  std::int64_t start_ = 0;
  std::int64_t next_sample_ = 0;
  std::vector<TextScreen> screens_;
};

// The main program calls its title through a plain function pointer; this is the clock it starts.
SamplingClock* title_clock = nullptr;

void SampledTitle(Pc& pc) {
  title_clock->StartSampling();
  TitleSequence(pc);
}

}  // namespace

TitleRecording RecordTitle() {
  TextScreen screen;
  ScriptedKeyboard keys;
  SamplingClock clock(screen);
  RecordingSpeaker speaker(clock);
  CountingDisplay display;
  // Sound and colour on; the title's own key wait then finds the keys used up.
  keys.Type("ss");
  Pc pc(Devices{screen, keys, clock, speaker, display});
  MainProgram program(pc, StandardProblems(), SampledTitle);
  title_clock = &clock;
  try {
    program.Run();
  } catch (const KeysExhausted&) {
  }
  title_clock = nullptr;
  if (!clock.Sampling()) throw std::logic_error("the program ran out of keys before its title");

  TitleRecording recording;
  recording.start_ms = clock.Start();
  recording.finished_ms = clock.Now();
  clock.SampleBefore(clock.NextSample() + kHoldMs);
  recording.screens = clock.TakeScreens();
  for (const SpeakerEvent& event : speaker.Events()) {
    if (event.time_ms < recording.start_ms) {
      recording.hz_at_start = event.hz;
    } else {
      recording.speaker.push_back(event);
    }
  }
  return recording;
}

}  // namespace problemas::snapshot
