#pragma once
// The page's sound output: the browser's audio, started by the player's first key (browsers start sound
// only after a gesture). The program's calls go to an AudioWorklet as messages; the worklet renders the
// wave itself (PageWave, as its own WebAssembly module), frame for frame on the audio output's clock.

#include <span>

#include "platform/web/web_speaker.hpp"

namespace problemas {

// The audio thread's wave module (page_wave_module.cpp built on its own), as the build embeds it.
std::span<const unsigned char> PageWaveModuleBytes();

class PageSound final : public SoundOutput {
 public:
  // Hands the wave module to the page, which readies the audio thread with it before the first key.
  PageSound();
  void Tone(int divisor, std::int64_t due_ns) override;
  void Hold(bool held, std::int64_t moment_ns) override;
  void Finish() override;
  void Silence() override;
  void Told(std::int64_t clock_ms, int hz) override;
};

}  // namespace problemas
