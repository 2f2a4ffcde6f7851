/*
 * Tries the SDL speaker if the build has it and otherwise hands back a silent one with the reason,
 * so the caller gets a speaker either way and need not test for null.
 */
#include "platform/audio/open_speaker.hpp"

#include "platform/audio/silent_speaker.hpp"
#ifdef PROBLEMAS_HAVE_SDL2
#include "platform/audio/sdl_speaker.hpp"
#endif

namespace problemas {

SpeakerChoice OpenSpeaker(const RealClock& clock, double volume) {
  SpeakerChoice choice;
#ifdef PROBLEMAS_HAVE_SDL2
  std::string error;
  if (auto sdl = SdlSpeaker::Open(clock, error, volume)) {
    choice.speaker = std::move(sdl);
    return choice;
  }
  choice.without_sound = "no audio device (" + error + ")";
#else
  (void)clock;
  (void)volume;
  choice.without_sound = "this build has no sound library";
#endif
  choice.speaker = std::make_unique<SilentSpeaker>();
  return choice;
}

}  // namespace problemas
