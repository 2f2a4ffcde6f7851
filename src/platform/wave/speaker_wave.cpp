#include "platform/wave/speaker_wave.hpp"

namespace problemas {

void SpeakerWave::Sound(int divisor, Moment due, double output_at) {
  if (divisor_ == 0 && !held_) schedule_.StartFromSilence(due, output_at);
  divisor_ = divisor;
  if (held_) return;
  last_due_ = due;
  sink_.Take(ToneEvent{schedule_.Take(due), divisor_});
}

void SpeakerWave::NoSound(Moment due) {
  if (divisor_ == 0) return;
  divisor_ = 0;
  if (held_) return;
  last_due_ = due;
  sink_.Take(ToneEvent{schedule_.Take(due), 0});
}

void SpeakerWave::Hold(bool held, Moment moment, double output_at) {
  if (held == held_) return;
  held_ = held;
  if (held) {
    held_at_ = moment;
    held_past_change_.reset();
    if (divisor_ == 0) return;
    const std::int64_t stop = schedule_.Take(moment);
    held_past_change_ = stop - schedule_.Stamp(last_due_);
    sink_.Take(ToneEvent{stop, divisor_, false, ToneEvent::Kind::kHold});
    return;
  }
  // The output went on while the program stood still. Where it kept its pace, the schedule stands: the
  // program's clock leaves the held time out, and its changes come that much later on the output, as they
  // do on the screen. Where the output stood still too (a suspended audio context) or lost its pace, the
  // schedule starts again a latency ahead of where it is now, never before what was stamped before the hold.
  schedule_.StartFromSilence(moment, output_at);
  if (divisor_ == 0) return;
  // The changes after the hold fall on the program's own grid of waits, moved by the held time; the held
  // tone goes on as far past the last change so moved as it had sounded past it. Stamped from its own
  // moment instead, its rest could come out a sample longer or shorter than it would have been unheld.
  // A tone the program started while held starts at the moment it goes on.
  std::int64_t go_on = 0;
  const auto held_for = moment - held_at_;
  if (held_past_change_) {
    go_on = schedule_.TakeSample(schedule_.Stamp(last_due_ + held_for) + *held_past_change_);
    last_due_ += held_for;
  } else {
    go_on = schedule_.Take(moment);
    last_due_ = moment;
  }
  sink_.Take(ToneEvent{go_on, divisor_, false, ToneEvent::Kind::kGoOn});
}

void SpeakerWave::Silence() {
  sink_.Take(ToneEvent{0, 0, true});
  schedule_.Forget();
  divisor_ = 0;
}

}  // namespace problemas
