#include "problems/travessia/travessia.hpp"

namespace problemas {

// Placeholder until the problem is built: says so and goes back to the menu after a key.
void RunTravessia(Pc& pc) {
  pc.ClearScreen();
  pc.MoveTo(12, 20);
  pc.Write("TRAVESSIA: PLACEHOLDER, AINDA NAO CONSTRUIDO");
  pc.WaitKey();
}

}  // namespace problemas
