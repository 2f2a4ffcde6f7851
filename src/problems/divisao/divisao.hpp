#pragma once
// Divisao, menu entry 2: split 20 units of milk into 10 and 10 by pouring between containers of 7, 13
// and 19 units.

#include "pc/attempt_loop.hpp"
#include "pc/pc.hpp"

namespace problemas {

// Returns solved only when the milk has been split in 24 pours or fewer; every other ending of an attempt
// starts the problem again from its instruction page. Returns left when the player goes back to the menu.
ProblemEnd RunDivisao(Pc& pc);

}  // namespace problemas
