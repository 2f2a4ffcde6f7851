#include "problems/divisao/divisao.hpp"

namespace problemas {

// Placeholder until the problem is built: says so and goes back to the menu after a key.
void RunDivisao(Pc& pc) {
  pc.ClearScreen();
  pc.MoveTo(12, 20);
  pc.Write("DIVISAO: PLACEHOLDER, AINDA NAO CONSTRUIDO");
  pc.WaitKey();
}

}  // namespace problemas
