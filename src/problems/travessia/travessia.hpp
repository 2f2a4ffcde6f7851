#pragma once
// Travessia, menu entry: the driver that the menu calls.

#include "pc/pc.hpp"

namespace problemas {

// Returns only when the problem has been solved.
void RunTravessia(Pc& pc);

}  // namespace problemas
