#pragma once
// The PC speaker in a page: the SDL speaker's schedule and square wave, played through the browser's audio.
// Speaker changes are stamped in frames of the audio output on the clock's schedule, a fixed latency
// later; the page's thread renders the wave a little ahead of the output and hands the blocks over. No
// browser here: the page gives the output (SoundOutput), the tests may give their own.

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/audio/square_synth.hpp"
#include "platform/audio/tone_schedule.hpp"
#include "platform/real_clock.hpp"
#include "platform/speaker.hpp"

namespace problemas {

// The page's way to the loudspeaker.
class SoundOutput {
 public:
  virtual ~SoundOutput() = default;
  // The output's sample rate once it runs; 0 while it does not (before the player's first key, or never).
  virtual int Rate() const = 0;
  // The output frame that the output is at, at a moment of the steady clock (its milliseconds).
  virtual double FrameAt(double moment_ms) = 0;
  // Samples from the output frame `first` on.
  virtual void Play(std::int64_t first, std::span<const float> samples) = 0;
  // Every change the program asked of the speaker, sound or not: the clock's time and the frequency (0:
  // silent).
  virtual void Told(std::int64_t clock_ms, int hz) = 0;
};

class WebSpeaker final : public Speaker {
 public:
  using TimePoint = RealClock::SteadyClock::time_point;
  static constexpr int kLatencyMs = 40;
  // How far ahead of the output the wave is rendered: less than the latency, so that a change stamped a
  // latency ahead (even by a program that woke up a little late) is there before its frame is rendered.
  static constexpr int kAheadMs = 30;
  // How often the wave is rendered while it plays, and while it has been silent for a while (the output
  // plays silence where it has nothing).
  static constexpr int kPumpMs = 10;
  static constexpr int kQuietPumpMs = 100;
  static constexpr int kQuietAfterMs = 200;
  // The output's clock and the page's drift apart; the gap is closed only while the speaker is silent,
  // and only once it exceeds this.
  static constexpr int kDriftToleranceMs = 5;

  WebSpeaker(const RealClock& clock, SoundOutput& output) : clock_(clock), output_(output) {}

  void Sound(int hz) override;
  void NoSound() override;

  // While held the speaker is silent at once; afterwards the tone that was sounding goes on.
  void Hold(bool held);
  // Silent at once, for good.
  void Stop();
  // Renders up to the output's present plus kAheadMs; starts the wave once the output runs.
  void Pump(TimePoint now);
  // When Pump has work next.
  TimePoint NextPump() const;

  bool Playing() const { return synth_ != nullptr; }
  // Changes that came to the wave after their frame.
  std::uint64_t LateEvents() const { return synth_ ? synth_->LateEvents() : 0; }

 private:
  void Push(const ToneEvent& event);
  double FrameAt(TimePoint moment) const;
  void Start(TimePoint now);

  const RealClock& clock_;
  SoundOutput& output_;
  int rate_ = 0;
  std::unique_ptr<SquareSynth> synth_;
  std::int64_t synth_origin_ = 0;  // the output frame of the synth's sample 0
  std::vector<float> block_;
  TimePoint last_pump_{};
  TimePoint last_change_{};
  bool changed_ = false;  // a change since the last Pump: render it soon

  ToneSchedule schedule_;  // made when the output runs: its rate is known then
  int divisor_ = 0;  // what the program has the speaker play; 0 silent
  bool held_ = false;
  bool stopped_ = false;
};

}  // namespace problemas
