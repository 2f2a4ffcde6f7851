#pragma once
// A speaker that makes no sound: the machine has no audio device, or the build has no sound library.

#include <functional>
#include <future>
#include <utility>

#include "platform/speaker.hpp"

namespace problemas {

class SilentSpeaker final : public Speaker {
 public:
  SilentSpeaker() = default;
  // sound_wanted: told each time the game switches its sound on, which this speaker cannot give.
  // library_shutdown: the sound library's shutdown still under way after a device that would not open;
  // destroying the speaker waits for its end.
  SilentSpeaker(std::function<void()> sound_wanted, std::future<void> library_shutdown)
      : sound_wanted_(std::move(sound_wanted)), library_shutdown_(std::move(library_shutdown)) {}
  ~SilentSpeaker() override;
  SilentSpeaker(const SilentSpeaker&) = delete;
  SilentSpeaker& operator=(const SilentSpeaker&) = delete;

  void Sound(int) override {}
  void NoSound() override {}
  void SetInUse(bool in_use) override {
    if (in_use && sound_wanted_) sound_wanted_();
  }

 private:
  std::function<void()> sound_wanted_;
  std::future<void> library_shutdown_;
};

}  // namespace problemas
