#include "problems/cavalos/cavalos.hpp"

namespace problemas {

// Placeholder until the problem is built: says so and goes back to the menu after a key.
void RunCavalos(Pc& pc) {
  pc.ClearScreen();
  pc.MoveTo(12, 20);
  pc.Write("CAVALOS: PLACEHOLDER, AINDA NAO CONSTRUIDO");
  pc.WaitKey();
}

}  // namespace problemas
