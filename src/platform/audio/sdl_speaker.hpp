#pragma once
// The PC speaker on the sound card: the speaker's wave (platform/wave) stamped on the clock's schedule and
// handed through a lock-free queue to the audio callback, which renders each change at exactly its sample,
// a fixed latency later. Silent for a while (the player thinking at a key wait), the device is closed, so
// that neither the sound library's thread nor the sound server wakes for silence; the next change opens it
// again before it is stamped.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/audio/event_queue.hpp"
#include "platform/real/real_clock.hpp"
#include "platform/speaker.hpp"
#include "platform/wave/speaker_wave.hpp"
#include "platform/wave/square_synth.hpp"

namespace problemas {

class SdlSpeaker final : public Speaker, private ToneSink {
 public:
  static constexpr int kSampleRate = 48000;
  // 480 samples are exactly 10 ms, which keeps devices that pace themselves in whole milliseconds (the
  // disk driver) in step with the wall clock.
  static constexpr int kBufferSamples = 480;
  static constexpr int kLatencyMs = 40;
  // The device's clock and the system's drift apart; the gap is closed only while the speaker is silent,
  // and only once it exceeds this.
  static constexpr int kDriftToleranceMs = 5;
  static constexpr int kQueueCapacity = 8192;
  // Silent this long with nothing left to play, the device rests (closed). Long enough that a player's
  // quick answer finds it open; a rest costs an opening of the device on the next tone.
  static constexpr int kRestSilentMs = 1500;

  // Opens the default audio device, or returns null and says why. volume: the wave's gain, 0 to 1.
  // A device that does not open leaves the library's audio part to be shut down, which waits for the
  // library's device watcher (ALSA's hot-plug thread looks every 100 ms, and once more on its way out).
  // Given `shutdown`, that is done on a thread of its own, whose end `shutdown` waits for, so that the
  // game starts at once; until then nothing may start or stop another part of the library. Without it,
  // Open does it before it returns.
  static std::unique_ptr<SdlSpeaker> Open(const RealClock& clock, std::string& error, double volume = 1.0,
                                          std::future<void>* shutdown = nullptr);
  ~SdlSpeaker() override;
  SdlSpeaker(const SdlSpeaker&) = delete;
  SdlSpeaker& operator=(const SdlSpeaker&) = delete;

  void Sound(int hz) override;
  void NoSound() override;
  void Hold(bool held) override;
  // What is already scheduled played to its end (a last key's click), then the device closed. Waits for
  // the latency and a few buffers; at most kMostFinishMs when the device has stopped taking samples.
  void Finish() override;
  static constexpr int kMostFinishMs = 1000;
  // Silent at once, and the device closed.
  void Close();

  // Events that reached the callback after their sample had been played.
  std::uint64_t LateEvents() const { return late_events_.load(std::memory_order_relaxed); }
  // Events dropped because the callback was not taking them.
  std::uint64_t DroppedEvents() const { return dropped_events_; }
  std::int64_t RenderedSamples() const { return rendered_samples_.load(std::memory_order_relaxed); }
  // How often the device has rested, and how long its last opening after a rest took.
  std::uint64_t Rests() const;
  std::chrono::nanoseconds LastWakeTime() const;

  // The audio thread's side: fills the next count samples.
  void Fill(float* out, int count);

 private:
  SdlSpeaker(const RealClock& clock, double volume);
  using TimePoint = RealClock::SteadyClock::time_point;

  // Opens the device and starts it; false with the library's reason.
  bool OpenDevice(std::string& error);
  // Opens the rested device again, before anything is stamped on it.
  bool Wake();
  // The resting thread: closes the device each time the callback says it has been quiet long enough and
  // the game thread has sent nothing since.
  void RestWhenQuiet();
  void StopResting();
  // The audio thread's side: tells the resting thread once the wave has been silent kRestSilentMs.
  void NoteQuiet();

  // The callback's sample position estimated for a moment of the system clock.
  double DevicePosition(TimePoint moment) const;
  void Take(const ToneEvent& event) override;
  // Whatever lag the clock has given up on since the last change, the wave gives up on too.
  void FollowClock(TimePoint due);

  const RealClock& clock_;
  TimePoint epoch_;

  // Game thread and resting thread, under device_mutex_.
  mutable std::mutex device_mutex_;
  std::uint32_t device_ = 0;  // 0 while resting or closed
  bool closed_ = true;        // closed for good (or never opened)
  std::uint64_t pushed_ = 0;  // events given to the queue
  std::uint64_t rests_ = 0;
  std::chrono::nanoseconds last_wake_{};

  // Game thread.
  SpeakerWave wave_{kSampleRate, kLatencyMs, kDriftToleranceMs, *this};
  std::uint64_t dropped_events_ = 0;
  RealClock::SteadyClock::duration seen_dropped_{};  // the clock's Dropped() the wave has followed

  // Shared.
  EventQueue<ToneEvent, kQueueCapacity> queue_;
  std::atomic<double> device_origin_{0.0};  // callback sample minus rate * seconds since epoch_
  std::atomic<std::int64_t> rendered_samples_{0};
  std::atomic<std::uint64_t> late_events_{0};
  // The callback's word to the resting thread: quiet, having taken quiet_taken_ events in all.
  std::atomic<bool> quiet_{false};
  std::atomic<std::uint64_t> quiet_taken_{0};
  std::atomic<bool> stopping_{false};
  std::thread resting_thread_;

  // Audio thread.
  SquareSynth synth_{kSampleRate};
  std::uint64_t callbacks_ = 0;
  std::uint64_t taken_ = 0;       // events taken from the queue
  std::int64_t quiet_from_ = -1;  // the sample from which the wave has been silent, or -1
  bool quiet_told_ = false;
};

}  // namespace problemas
