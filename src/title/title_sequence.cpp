#include "title/title_sequence.hpp"

namespace problemas {

// Placeholder until the animations are built: a still title and the key wait.
void TitleSequence(Pc& pc) {
  pc.ClearScreen();
  pc.MoveTo(11, 30);
  pc.Write("TITLE PLACEHOLDER");
  pc.WaitKey();
}

}  // namespace problemas
