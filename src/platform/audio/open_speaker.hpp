#pragma once
// The one choice of speaker: the sound card when there is one, a silent speaker otherwise.

#include <functional>
#include <memory>
#include <string>

#include "platform/real_clock.hpp"
#include "platform/speaker.hpp"

namespace problemas {

struct SpeakerChoice {
  std::unique_ptr<Speaker> speaker;
  // Silences the speaker while the program is held and lets it go on afterwards.
  std::function<void(bool held)> hold;
  // At the program's normal end: plays what is already scheduled to its end, then closes the device.
  // (Destroying the speaker silences it at once.)
  std::function<void()> finish;
  // Why the game plays without sound; empty when it has sound.
  std::string without_sound;
};

// Opens the audio device on the clock's schedule, its samples scaled by volume (a fraction of full, 0 to
// 1). Whatever the library prints while it looks for a card goes to standard error: hold that back first.
SpeakerChoice OpenSpeaker(const RealClock& clock, double volume = 1.0);

}  // namespace problemas
