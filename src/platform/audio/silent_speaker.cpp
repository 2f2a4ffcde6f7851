/*
 * Makes destruction wait for a library shutdown still running; an empty future, on which wait() is
 * undefined, is skipped.
 */
#include "platform/audio/silent_speaker.hpp"

namespace problemas {

SilentSpeaker::~SilentSpeaker() {
  if (library_shutdown_.valid()) library_shutdown_.wait();
}

}  // namespace problemas
