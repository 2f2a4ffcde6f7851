#include "title/title_sequence.hpp"

#include "title/drop_logo.hpp"
#include "title/fly_in_name.hpp"
#include "title/slogans.hpp"

namespace problemas {

// Each animation draws on what the earlier ones left, and none reads a key: the sequence cannot be cut
// short, and keys pressed meanwhile wait for the final key read.
void TitleSequence(Pc& pc) {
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
