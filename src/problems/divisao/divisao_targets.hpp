#pragma once
// What a click or a tap types while Divisao asks for a pour: a container types its number.

#include <vector>

#include "platform/pointer.hpp"

namespace problemas {

// The two questions of a pour: the container to pour from, then the one to pour into.
enum class PourQuestion { kFrom, kInto };

// A container (its walls, its milk and the air above it up to the top row), or its digit on the help bar, types
// its number at either question; "ESC - ABORTAR" types ESC at the first, the only one that takes it.
std::vector<PointerTarget> DivisaoTargets(PourQuestion question);

}  // namespace problemas
