/*
 * Joins page, clock, speaker and narrator, then runs a program on them. The program draws through
 * the narrator, but its last screen goes straight to the page, before the wait for the sound to
 * finish.
 */
#include "page_devices.hpp"

#include "platform/web/built_in_font.hpp"

namespace problemas {

PageDevices::PageDevices() : page_(BuiltInVgaFont()) {
  page_.SetSpeaker(&speaker_);
  clock_.SetSleeper(&page_);
  narration_.Attach(narrated_.Narration());
}

Devices PageDevices::ForPc(TextScreen& screen) { return {screen, narrated_, clock_, speaker_, narrated_}; }

int PageDevices::Play(TextScreen& screen, const std::function<int(Devices)>& program) {
  try {
    const int exit_code = program(ForPc(screen));
    // The run's last screen (entry 0 clears it) stays on the page.
    page_.Present(screen);
    page_.Flush();
    speaker_.Finish();
    return exit_code;
  } catch (...) {
    speaker_.Stop();
    throw;
  }
}

}  // namespace problemas
