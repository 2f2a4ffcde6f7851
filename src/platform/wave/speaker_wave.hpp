#pragma once
// What the speaker's wave does with the program's calls, for every output that plays it: Sound and
// NoSound become tone events stamped on the output's samples (ToneSchedule); a hold stops the wave at the
// program's moment of the hold, as an edge the synth draws, and keeps what was stamped before it; let go,
// the held tone goes on from where the program's clock stood, on the same schedule as long as the output
// kept its pace meanwhile. So a recording with a hold is the recording without it with a silence inserted
// at the hold, as long as the hold lasted.
//
// No device and no clock of its own: the moments and the output's position are passed in, and the events
// go to a sink (a queue to an audio callback, or the synth itself).

#include <cstdint>
#include <optional>

#include "platform/wave/square_synth.hpp"
#include "platform/wave/tone_schedule.hpp"

namespace problemas {

class ToneSink {
 public:
  virtual ~ToneSink() = default;
  virtual void Take(const ToneEvent& event) = 0;
};

class SpeakerWave {
 public:
  using Moment = ToneSchedule::Moment;

  SpeakerWave(int rate, int latency_ms, int drift_tolerance_ms, ToneSink& sink)
      : schedule_(rate, latency_ms, drift_tolerance_ms), sink_(sink) {}

  // `output_at`: the output's sample at the later of the moment and now.
  void Sound(int divisor, Moment due, double output_at);
  void NoSound(Moment due);
  void Hold(bool held, Moment moment, double output_at);
  // The program's clock gave up on `dropped` of lag (a stopped process, a stalled thread) before the
  // moment: the sound drops it too (ToneSchedule::Drop).
  void Drop(std::chrono::nanoseconds dropped, Moment moment, double output_at) {
    schedule_.Drop(dropped, moment, output_at);
  }

  // Silent at once (the device closes): the schedule starts afresh.
  void Silence();

  int Divisor() const { return divisor_; }
  bool Held() const { return held_; }
  std::int64_t LastStamp() const { return schedule_.LastStamp(); }
  const ToneSchedule& Schedule() const { return schedule_; }

 private:
  ToneSchedule schedule_;
  ToneSink& sink_;
  int divisor_ = 0;  // what the program has the speaker play; 0 silent
  bool held_ = false;
  Moment last_due_{};                             // the moment of the last change stamped
  Moment held_at_{};                              // the moment of the hold under way
  std::optional<std::int64_t> held_past_change_;  // samples from the last change to the held tone's stop
};

}  // namespace problemas
