#pragma once
// What the page gives a player who hears the screen, in the form its script takes: a key read's
// utterances, the mirror of the rows and the board's grid as one JSON text, and what a re-reading key
// tells. No browser: the page's script reads it, the tests read it.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "platform/narration/narrator.hpp"
#include "platform/pointer.hpp"
#include "platform/web/page_keys.hpp"

namespace problemas {

// {"told":[{"text":"…","verdict":false},…],"rows":["…",… 25],"grid":[["casa 7, vazia",…],…]}: the read's
// utterances in order, the rows as the narrator mirrors them, the board's cells' names row by row.
std::string NarrationJson(std::span<const Utterance> told, const Narrator& narrator);

// A cell of the area where a click gives exactly these keys among the targets (an earlier target may
// cover part of the area), as (row, column); none where no cell does.
std::optional<std::pair<int, int>> CellThatTypes(std::span<const PointerTarget> targets, const CellArea& area,
                                                 std::string_view keys);

}  // namespace problemas
