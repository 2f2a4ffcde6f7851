/*
 * Tries the sound card first and falls back to a silent speaker, which takes over any library
 * shutdown the failed attempt left running.
 */
#include "platform/audio/open_speaker.hpp"

#include <future>

#include "platform/audio/silent_speaker.hpp"
#ifdef PROBLEMAS_HAVE_SDL2
#include "platform/audio/sdl_speaker.hpp"
#endif

namespace problemas {

SpeakerChoice OpenSpeaker(const RealClock& clock, double volume, std::function<void()> sound_wanted) {
  SpeakerChoice choice;
  std::future<void> library_shutdown;
#ifdef PROBLEMAS_HAVE_SDL2
  std::string error;
  if (auto sdl = SdlSpeaker::Open(clock, error, volume, &library_shutdown)) {
    choice.speaker = std::move(sdl);
    return choice;
  }
  choice.without_sound = "no audio device (" + error + ")";
#else
  (void)clock;
  (void)volume;
  choice.without_sound = "this build has no sound library";
#endif
  // The future is valid only if the library started but its device did not open; otherwise it is
  // empty and nothing is waited for.
  choice.speaker = std::make_unique<SilentSpeaker>(std::move(sound_wanted), std::move(library_shutdown));
  return choice;
}

}  // namespace problemas
