#pragma once
// What a click or a tap types while Divisao asks for a pour: a container types its number.

#include <string>
#include <string_view>
#include <vector>

#include "pc/pages.hpp"
#include "platform/pointer.hpp"
#include "problems/divisao/containers.hpp"

namespace problemas {

// The key legend on the bottom row: the screen draws it, and its names are click targets.
// TRANSLATORS: the help bar, row 23 from column 0, width 79; the digits 1, 2 and 3 first, then the key
// name "ESC - ABORTAR" as translated, word for word.
inline constexpr HelpBar kDivisaoHelpBar{Translatable("   1,2,3 - MOVER    ESC - ABORTAR")};
// TRANSLATORS: a key name on the help bar (row 23), exactly as the translated bar spells it.
inline constexpr std::string_view kAbortKeyName = Translatable("ESC - ABORTAR");

// The two questions of a pour: the container to pour from, then the one to pour into.
enum class PourQuestion { kFrom, kInto };

// A container (its walls, its milk and the air above it up to the top row), or its digit on the help bar, types
// its number at either question; "ESC - ABORTAR" types ESC at the first, the only one that takes it.
// Each container is also named, over its walls and bottom line alone, by its number, its milk and its
// capacity in units, which the screen draws without numbers ("recipiente 1, 7 de 7 unidades").
std::vector<PointerTarget> DivisaoTargets(PourQuestion question, const Containers& containers);

// A refused pour as a player who hears the screen is told it: "recipiente 3 vazio".
std::string DivisaoRefusalPhrase(PourRefusal refusal, int from);

}  // namespace problemas
