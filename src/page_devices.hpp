#pragma once
// The page the game plays on: the canvas and the page's keys, the browser's audio, and a clock that keeps
// its schedule against the browser's timers; each key read narrated to the page's live log, mirror and
// grid. The page's counterpart of RealDevices.

#include <functional>
#include <string>
#include <string_view>

#include "platform/devices.hpp"
#include "platform/kept_text.hpp"
#include "platform/narration/narrated_devices.hpp"
#include "platform/real/real_clock.hpp"
#include "platform/text_screen.hpp"
#include "platform/web/page_narration.hpp"
#include "platform/web/page_sound.hpp"
#include "platform/web/web_page.hpp"
#include "platform/web/web_speaker.hpp"

namespace problemas {

// The remembered run in the page: one entry of the browser's local storage, which the page's script
// also reads to offer "Continuar". A browser that refuses storage (some private windows) keeps nothing.
class PageKeptText : public KeptText {
 public:
  Reading Read() override;
  std::string Write(std::string_view text) override;
  std::string SetAside(std::string& problem) override;
  std::string Forget() override;
  std::string Where() const override;
};

// Whether the page's address asks to continue the remembered run (?continue, as "Continuar" opens it).
bool PageAsksToContinue();
// The language the page asks the program to play in (?lang=, or the one the player chose last).
std::string PageLanguage();
// One line for the player, shown on the page for a while.
void PageNotice(const std::string& text);

class PageDevices {
 public:
  PageDevices();
  PageDevices(const PageDevices&) = delete;
  PageDevices& operator=(const PageDevices&) = delete;

  Devices ForPc(TextScreen& screen);

  // Runs the program on the page and gives its exit code. At its normal end the run's last screen stays
  // on the page and the sound already scheduled (the last key's click) is played to its end; an error
  // silences the sound at once and goes on to the caller.
  int Play(TextScreen& screen, const std::function<int(Devices)>& program);

  const RealClock& Clock() const { return clock_; }

 private:
  RealClock clock_;
  PageSound sound_;
  WebSpeaker speaker_{clock_, sound_};
  WebPage page_;
  PageNarration narration_{page_};
  // The program's screen and keys go through the narrator on their way to the page.
  NarratingDevices narrated_{page_, page_, narration_};
};

}  // namespace problemas
