#pragma once
// The real PC the game plays on: which display and keyboard, which speaker. The only place that knows the
// real backends, besides main.cpp.

#include <memory>
#include <string>

#include "platform/audio/open_speaker.hpp"
#include "platform/devices.hpp"
#include "platform/real_clock.hpp"
#include "platform/terminal/stderr_hold.hpp"
#include "platform/terminal/terminal.hpp"
#include "platform/text_screen.hpp"

namespace problemas {

class RealDevices {
 public:
  // Opens the sound card (or silence) and then the terminal. Standard error is held back from the first
  // moment: the sound library may print there while it looks for a card.
  RealDevices();
  ~RealDevices() { Close(); }
  RealDevices(const RealDevices&) = delete;
  RealDevices& operator=(const RealDevices&) = delete;

  // False, with Error() saying why, when there is nothing to play on.
  bool Ready() const { return terminal_ != nullptr; }
  const std::string& Error() const { return error_; }

  Devices ForPc(TextScreen& screen);

  // Silent first, then the terminal back, then what standard error held. The two notes below are for
  // after that.
  void Close();

  // The locale could not show the glyphs.
  bool DrewAsciiOnly() const { return ascii_only_; }
  // Why the game played without sound; empty when it had sound.
  const std::string& WithoutSound() const { return without_sound_; }

 private:
  StderrHold stderr_hold_;
  RealClock clock_;
  SpeakerChoice speaker_;
  std::unique_ptr<Terminal> terminal_;
  std::string error_;
  bool ascii_only_ = false;
  std::string without_sound_;
};

}  // namespace problemas
