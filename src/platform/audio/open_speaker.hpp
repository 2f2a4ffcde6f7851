#pragma once
// The one choice of speaker: the sound card when there is one, a silent speaker otherwise.

#include <memory>
#include <string>

#include "platform/real/real_clock.hpp"
#include "platform/speaker.hpp"

namespace problemas {

struct SpeakerChoice {
  std::unique_ptr<Speaker> speaker;
  // Why the game plays without sound; empty when it has sound.
  std::string without_sound;
};

// Opens the audio device on the clock's schedule; volume is the wave's gain, 0 (mute) to 1. Whatever the
// library prints while it looks for a card goes to standard error: hold that back first.
SpeakerChoice OpenSpeaker(const RealClock& clock, double volume = 1.0);

}  // namespace problemas
