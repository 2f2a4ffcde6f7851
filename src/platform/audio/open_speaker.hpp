#pragma once
// The one choice of speaker: the sound card when there is one, a silent speaker otherwise.

#include <functional>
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

// Opens the audio device on the clock's schedule; volume is the wave's gain, 0 (mute) to 1. Without a
// device, sound_wanted is told each time the game switches its sound on (the player's answer). Whatever
// the library prints while it looks for a card goes to standard error: hold that back first. A device
// that would not open leaves the library shutting its audio down on a thread of its own until the speaker
// is destroyed: meanwhile, only a part of the library that was started before may be used.
SpeakerChoice OpenSpeaker(const RealClock& clock, double volume = 1.0, std::function<void()> sound_wanted = {});

}  // namespace problemas
