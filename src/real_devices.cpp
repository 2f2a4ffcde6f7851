#include "real_devices.hpp"

namespace problemas {

RealDevices::RealDevices() {
  // A terminal that cannot show the screen is refused before anything else is opened.
  if (!Terminal::CanShowScreen(error_)) {
    stderr_hold_.Release();
    return;
  }
  // The sound card is opened while the terminal is still the user's.
  speaker_ = OpenSpeaker(clock_);
  without_sound_ = speaker_.without_sound;
  stderr_hold_.DiscardSoFar();
  terminal_ = Terminal::Open(error_);
  if (!terminal_) {
    speaker_.speaker.reset();
    stderr_hold_.Release();
    return;
  }
  terminal_->SetHoldListener(speaker_.hold);
  clock_.SetSleeper(terminal_.get());
}

Devices RealDevices::ForPc(TextScreen& screen) {
  return {screen, *terminal_, clock_, *speaker_.speaker, *terminal_};
}

void RealDevices::Close() {
  if (terminal_) {
    terminal_->SetHoldListener(nullptr);
    speaker_.speaker.reset();
    ascii_only_ = terminal_->AsciiOnly();
    terminal_->Close();
    clock_.SetSleeper(nullptr);
    terminal_.reset();
  }
  stderr_hold_.Release();
}

}  // namespace problemas
