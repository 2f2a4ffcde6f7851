// The page's wave as the audio thread's own WebAssembly module (speaker_worklet.js loads it): the same
// synth and schedule as every speaker, behind a few plain functions.

#include <cstdint>

#include "platform/web/page_wave.hpp"

namespace {

problemas::PageWave* the_wave = nullptr;

}  // namespace

extern "C" {

void wave_start(int rate) {
  delete the_wave;
  the_wave = new problemas::PageWave(rate);
}

// Nanoseconds come as doubles: whole numbers far below 2^53 for any page's lifetime.
void wave_tone(int divisor, double due_ns) { the_wave->Tone(divisor, static_cast<std::int64_t>(due_ns)); }

void wave_hold(int held, double moment_ns) { the_wave->Hold(held != 0, static_cast<std::int64_t>(moment_ns)); }

void wave_volume(double fraction) { the_wave->SetVolume(fraction); }

void wave_silence() { the_wave->Silence(); }

const float* wave_render(int count) { return the_wave->Render(count).data(); }

int wave_quiet() { return the_wave->Quiet() ? 1 : 0; }

double wave_late_events() { return static_cast<double>(the_wave->LateEvents() + the_wave->DroppedEvents()); }

double wave_anchors() { return static_cast<double>(the_wave->Anchors()); }

}  // extern "C"
