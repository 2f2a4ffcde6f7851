#pragma once
// The PC speaker in a page: the program's calls, each with its moment on the clock's schedule, handed to
// the page's audio thread (SoundOutput), which stamps them on the audio output's own frames and renders
// the wave there (PageWave). Nothing on the page's thread guesses where the output is. No browser here:
// the page gives the output, the tests may give their own.

#include <chrono>
#include <cstdint>
#include <functional>

#include "platform/real/real_clock.hpp"
#include "platform/speaker.hpp"

namespace problemas {

// The page's way to its audio thread. Moments are the steady clock's, in nanoseconds since its epoch.
class SoundOutput {
 public:
  virtual ~SoundOutput() = default;
  // The speaker plays the divisor's tone from the moment on (0: silent).
  virtual void Tone(int divisor, std::int64_t due_ns) = 0;
  // The program is held at the moment, or goes on from it.
  virtual void Hold(bool held, std::int64_t moment_ns) = 0;
  // The program ended: what is already stamped is played to its end, then the output rests.
  virtual void Finish() = 0;
  // Silent at once, for good.
  virtual void Silence() = 0;
  // Every change the program asked of the speaker, sound or not: the clock's time and the frequency (0:
  // silent).
  virtual void Told(std::int64_t clock_ms, int hz) = 0;
};

class WebSpeaker final : public Speaker {
 public:
  using TimePoint = RealClock::SteadyClock::time_point;
  using TimeSource = std::function<TimePoint()>;

  // `now`: where the steady clock stands, for a hold (the program's moment while it waits).
  WebSpeaker(const RealClock& clock, SoundOutput& output, TimeSource now = RealClock::SteadyClock::now)
      : clock_(clock), output_(output), now_(std::move(now)) {}

  void Sound(int hz) override;
  void NoSound() override;
  // Held or let go now (the steady clock's `now`).
  void Hold(bool held) override { HoldAt(held, now_()); }
  // Held or let go at the moment: the page's own reading, the one its clock counts the held time from, so
  // that the sound leaves out exactly the time the game does.
  void HoldAt(bool held, TimePoint moment);
  void Finish() override;
  // Off, the page's audio is finished and closed: no audio graph runs while the game is silent. (The
  // browser would not start it again without a key's gesture; this game never switches it on again.)
  void SetInUse(bool in_use) override {
    if (!in_use) Finish();
  }
  // Silent at once, for good.
  void Stop();

 private:
  static std::int64_t Nanoseconds(TimePoint moment) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(moment.time_since_epoch()).count();
  }

  const RealClock& clock_;
  SoundOutput& output_;
  TimeSource now_;
  int divisor_ = 0;  // what the program has the speaker play; 0 silent
  bool held_ = false;
  bool stopped_ = false;
};

}  // namespace problemas
