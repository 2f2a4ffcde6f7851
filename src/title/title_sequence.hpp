#pragma once
// The animated title shown once before the first menu.

#include "pc/pc.hpp"

namespace problemas {

// Plays the four animations, then waits for a key.
void TitleSequence(Pc& pc);

}  // namespace problemas
