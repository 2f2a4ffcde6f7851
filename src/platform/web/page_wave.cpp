/*
 * Stamps tone and hold messages on the synth's frame count and renders the sound in blocks. The
 * schedule in wave_ gets this object as its sink, so its events come back through Take into
 * synth_, which Render then plays.
 */
#include "platform/web/page_wave.hpp"

namespace problemas {

PageWave::PageWave(int rate) : synth_(rate), wave_(rate, kLatencyMs, kDriftToleranceMs, *this) {}

SpeakerWave::Moment PageWave::Moment(std::int64_t ns) {
  return SpeakerWave::Moment(std::chrono::duration_cast<SpeakerWave::Moment::duration>(std::chrono::nanoseconds(ns)));
}

void PageWave::Take(const ToneEvent& event) {
  if (!synth_.Schedule(event)) ++dropped_;
}

void PageWave::Tone(int divisor, std::int64_t due_ns) {
  // The message is read between two blocks: the output is at the next frame to render.
  if (divisor > 0) {
    wave_.Sound(divisor, Moment(due_ns), static_cast<double>(synth_.NextSample()));
  } else {
    wave_.NoSound(Moment(due_ns));
  }
}

void PageWave::Hold(bool held, std::int64_t moment_ns) {
  wave_.Hold(held, Moment(moment_ns), static_cast<double>(synth_.NextSample()));
}

std::span<const float> PageWave::Render(int count) {
  // The returned span views block_, so the next call overwrites or reallocates it.
  block_.resize(static_cast<std::size_t>(count));
  synth_.Render(block_);
  return block_;
}

}  // namespace problemas
