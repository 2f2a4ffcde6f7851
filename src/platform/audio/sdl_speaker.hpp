#pragma once
// The PC speaker on the sound card: speaker changes are stamped in samples on the clock's schedule and
// rendered by the audio callback at exactly those samples, a fixed latency later.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/event_queue.hpp"
#include "platform/audio/square_synth.hpp"
#include "platform/audio/tone_schedule.hpp"
#include "platform/real_clock.hpp"
#include "platform/speaker.hpp"

namespace problemas {

class SdlSpeaker final : public Speaker {
 public:
  static constexpr int kSampleRate = 48000;
  // 480 samples are exactly 10 ms, which keeps devices that pace themselves in whole milliseconds (the
  // disk driver) in step with the wall clock.
  static constexpr int kBufferSamples = 480;
  static constexpr int kLatencyMs = 40;
  // The device's clock and the system's drift apart; the gap is closed only while the speaker is silent,
  // and only once it exceeds this.
  static constexpr int kDriftToleranceMs = 5;

  // Opens the default audio device, or returns null and says why. Every sample is scaled by volume, a
  // fraction of full from 0 to 1.
  static std::unique_ptr<SdlSpeaker> Open(const RealClock& clock, std::string& error, double volume = 1.0);
  ~SdlSpeaker() override;
  SdlSpeaker(const SdlSpeaker&) = delete;
  SdlSpeaker& operator=(const SdlSpeaker&) = delete;

  void Sound(int hz) override;
  void NoSound() override;

  // While held the speaker is silent at once; afterwards the tone that was sounding goes on.
  void Hold(bool held);
  // Silent at once, and the device closed.
  void Close();
  // What is already scheduled played to its end (a last key's click), then the device closed. Waits for
  // the latency and a few buffers; at most kMostFinishMs when the device has stopped taking samples.
  void Finish();
  static constexpr int kMostFinishMs = 1000;

  // Events that reached the callback after their sample had been played.
  std::uint64_t LateEvents() const { return late_events_.load(std::memory_order_relaxed); }
  // Events dropped because the callback was not taking them.
  std::uint64_t DroppedEvents() const { return dropped_events_; }
  std::int64_t RenderedSamples() const { return rendered_samples_.load(std::memory_order_relaxed); }

  // The audio thread's side: fills the next count samples.
  void Fill(float* out, int count);

 private:
  SdlSpeaker(const RealClock& clock, std::uint32_t device);
  using TimePoint = RealClock::SteadyClock::time_point;

  // The callback's sample position estimated for a moment of the system clock.
  double DevicePosition(TimePoint moment) const;
  void Push(const ToneEvent& event);

  const RealClock& clock_;
  std::uint32_t device_;
  TimePoint epoch_;

  // Game thread.
  ToneSchedule schedule_{kSampleRate, kLatencyMs, kDriftToleranceMs};
  int divisor_ = 0;  // what the game has the speaker play; 0 silent
  bool held_ = false;
  std::uint64_t dropped_events_ = 0;

  // Shared.
  EventQueue<ToneEvent, 8192> queue_;
  std::atomic<double> device_origin_{0.0};  // callback sample minus rate * seconds since epoch_
  std::atomic<std::int64_t> rendered_samples_{0};
  std::atomic<std::uint64_t> late_events_{0};

  // Audio thread.
  SquareSynth synth_{kSampleRate};
  std::uint64_t callbacks_ = 0;
  float volume_ = 1.0F;  // set before the device starts, read only by the callback
};

}  // namespace problemas
