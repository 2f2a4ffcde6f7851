#pragma once
// What a click or a tap types while Cavalos asks for a move: a cell of the board types its number.

#include <vector>

#include "platform/pointer.hpp"

namespace problemas {

// Both questions of a move take any cell's digit and ESC: each cell of the board (its inside and the
// frame's column on either side) and each digit of the help bar types its number, "ESC - ABORTAR" types
// ESC.
std::vector<PointerTarget> CavalosTargets();

}  // namespace problemas
