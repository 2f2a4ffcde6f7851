#pragma once
// The speaker's wave on the page's audio thread: the program's calls arrive there as messages, in order,
// and are stamped on the output's own frames (the frames this wave renders, one block after another), a
// latency ahead of the frame they arrive at. So the sound is timed by the output's clock, however late the
// output starts or the messages come, and the page's thread estimates nothing. Built into the worklet as
// a small WebAssembly module of its own (page_wave_module.cpp), and natively for the tests.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/wave/speaker_wave.hpp"
#include "platform/wave/square_synth.hpp"

namespace problemas {

class PageWave final : private ToneSink {
 public:
  // Above the page's own wait and the message's way to the audio thread, with room for a loaded machine.
  static constexpr int kLatencyMs = 50;
  // The audio output's clock and the page's drift apart: a tone from silence moves the schedule only once
  // the gap exceeds this. Wide, because a message's arrival is a rough reading of where the output is.
  static constexpr int kDriftToleranceMs = 30;

  explicit PageWave(int rate);

  // Moments: the steady clock's nanoseconds, as the page's thread stamped them.
  void Tone(int divisor, std::int64_t due_ns);
  void Hold(bool held, std::int64_t moment_ns);
  void SetVolume(double fraction) { synth_.SetVolume(fraction); }
  void Silence() { wave_.Silence(); }

  // The next count frames of the output.
  std::span<const float> Render(int count);
  // Everything stamped has been played and the wave rests: the output may stop.
  bool Quiet() const { return synth_.Settled() && !synth_.Sounding(); }

  std::int64_t Frames() const { return synth_.NextSample(); }
  std::uint64_t LateEvents() const { return synth_.LateEvents(); }
  std::uint64_t DroppedEvents() const { return dropped_; }
  std::uint64_t Anchors() const { return wave_.Schedule().Anchors(); }

 private:
  static SpeakerWave::Moment Moment(std::int64_t ns);
  void Take(const ToneEvent& event) override;

  SquareSynth synth_;
  SpeakerWave wave_;
  std::vector<float> block_;
  std::uint64_t dropped_ = 0;
};

}  // namespace problemas
