#pragma once
// Rainhas, menu entry: the driver that the menu calls.

#include "pc/attempt_loop.hpp"
#include "pc/pc.hpp"

namespace problemas {

// Returns solved only when the problem has been solved, or left when the player goes back to the menu.
ProblemEnd RunRainhas(Pc& pc);

}  // namespace problemas
