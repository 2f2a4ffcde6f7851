#include "platform/wave/speaker_wave.hpp"

namespace problemas {

void SpeakerWave::Sound(int divisor, Moment due, double output_at) {
  if (divisor_ == 0 && !held_) schedule_.StartFromSilence(due, output_at);
  divisor_ = divisor;
  if (!held_) sink_.Take(ToneEvent{schedule_.Take(due), divisor_});
}

void SpeakerWave::NoSound(Moment due) {
  if (divisor_ == 0) return;
  divisor_ = 0;
  if (!held_) sink_.Take(ToneEvent{schedule_.Take(due), 0});
}

void SpeakerWave::Hold(bool held, Moment moment, double output_at) {
  if (held == held_) return;
  held_ = held;
  if (held) {
    if (divisor_ != 0) sink_.Take(ToneEvent{schedule_.Take(moment), divisor_, false, ToneEvent::Kind::kHold});
    return;
  }
  // The output went on while the program stood still. Where it kept its pace, the schedule stands: the
  // program's clock leaves the held time out, and its changes come that much later on the output, as they
  // do on the screen. Where the output stood still too (a suspended audio context) or lost its pace, the
  // schedule starts again a latency ahead of where it is now, never before what was stamped before the hold.
  schedule_.StartFromSilence(moment, output_at);
  if (divisor_ != 0) sink_.Take(ToneEvent{schedule_.Take(moment), divisor_, false, ToneEvent::Kind::kGoOn});
}

void SpeakerWave::Silence() {
  sink_.Take(ToneEvent{0, 0, true});
  schedule_.Forget();
  divisor_ = 0;
}

}  // namespace problemas
