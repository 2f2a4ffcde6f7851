#pragma once
// Permuta, menu entry: the driver that the menu calls.

#include "pc/pc.hpp"

namespace problemas {

// Returns only when the problem has been solved.
void RunPermuta(Pc& pc);

}  // namespace problemas
