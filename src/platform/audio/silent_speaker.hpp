#pragma once
// A speaker that makes no sound: the machine has no audio device, or the build has no sound library.

#include "platform/speaker.hpp"

namespace problemas {

class SilentSpeaker final : public Speaker {
 public:
  void Sound(int) override {}
  void NoSound() override {}
};

}  // namespace problemas
