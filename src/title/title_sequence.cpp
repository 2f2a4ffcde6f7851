#include "title/title_sequence.hpp"

#include "platform/translation.hpp"
#include "title/drop_logo.hpp"
#include "title/fly_in_name.hpp"
#include "title/slogans.hpp"

namespace problemas {

// Each animation draws on what the earlier ones left, and none reads a key: the sequence cannot be cut
// short, and keys pressed meanwhile wait for the final key read, whose key passes to the menu. A player
// who hears the screen hears nothing else until then, so is told so at the start.
void TitleSequence(Pc& pc) {
  pc.Announce(TranslateSpoken("título a tocar; quando acabar, uma tecla passa ao menu, mesmo premida antes"));
  pc.ClearScreen();
  FlyInName(pc);
  DropLogo(pc);
  SpellSlogan(pc);
  SlideInSlogan(pc);
  // Just behind the notice line's last character.
  pc.MoveTo(kMakerNoticeRow, kMakerNoticeColumn + static_cast<int>(Translate(kMakerNotice).size()));
  pc.WaitKey();
}

}  // namespace problemas
