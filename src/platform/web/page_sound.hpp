#pragma once
// The page's sound output: the browser's audio, started by the player's first key (browsers start sound
// only after a gesture); an AudioWorklet plays the blocks the speaker renders, frame for frame on the
// audio output's own clock.

#include "platform/web/web_speaker.hpp"

namespace problemas {

class PageSound final : public SoundOutput {
 public:
  int Rate() const override;
  double FrameAt(double moment_ms) override;
  void Play(std::int64_t first, std::span<const float> samples) override;
  void Told(std::int64_t clock_ms, int hz) override;
};

}  // namespace problemas
