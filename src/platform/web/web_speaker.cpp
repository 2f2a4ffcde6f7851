/*
 * Passes the program's speaker calls on as tones stamped with the clock's due moment, until Finish
 * or Stop sets the shared flag, after which only the Told reports still go out.
 */
#include "platform/web/web_speaker.hpp"

#include "platform/wave/square_synth.hpp"

namespace problemas {

void WebSpeaker::Sound(int hz) {
  output_.Told(clock_.Now(), hz);
  if (stopped_) return;
  divisor_ = TimerDivisor(hz);
  output_.Tone(divisor_, Nanoseconds(clock_.Due()));
}

void WebSpeaker::NoSound() {
  output_.Told(clock_.Now(), 0);
  // A speaker that is already silent sends no second tone of 0.
  if (stopped_ || divisor_ == 0) return;
  divisor_ = 0;
  output_.Tone(0, Nanoseconds(clock_.Due()));
}

void WebSpeaker::HoldAt(bool held, TimePoint moment) {
  if (stopped_ || held == held_) return;
  held_ = held;
  output_.Hold(held, Nanoseconds(moment));
}

void WebSpeaker::Finish() {
  if (stopped_) return;
  stopped_ = true;
  output_.Finish();
}

void WebSpeaker::Stop() {
  if (stopped_) return;
  stopped_ = true;
  divisor_ = 0;
  output_.Silence();
}

}  // namespace problemas
