#pragma once
// Divisao, menu entry 2: split 20 units of milk into 10 and 10 by pouring between containers of 7, 13
// and 19 units.

#include "pc/pc.hpp"

namespace problemas {

// Returns only when the milk has been split in 24 pours or fewer; every other ending starts the problem
// again from its instruction page.
void RunDivisao(Pc& pc);

}  // namespace problemas
