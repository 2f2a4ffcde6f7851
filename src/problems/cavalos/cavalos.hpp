#pragma once
// Cavalos, menu entry: the driver that the menu calls.

#include "pc/pc.hpp"

namespace problemas {

// Returns only when the problem has been solved.
void RunCavalos(Pc& pc);

}  // namespace problemas
