#pragma once
// What a click or a tap types on the Permuta board: it grabs the pair at a block, or carries the held
// pair to a place and puts it down, as the arrows and Space would.

#include <string>
#include <vector>

#include "pc/pages.hpp"
#include "platform/pointer.hpp"
#include "problems/permuta/permuta_board.hpp"

namespace problemas {

// The key legend on the bottom row: the screen draws it, and its names are click targets.
// TRANSLATORS: the help bar, row 23 from column 0, width 80; the arrows, "SPACE - AGARRAR/LARGAR" and
// "ESC - ABORTAR" as translated must stand in it, for a click on them.
inline constexpr HelpBar kPermutaHelpBar{
    Translatable("   ◄,►,▲,▼ - SELECCIONAR/MOVER     SPACE - AGARRAR/LARGAR     ESC - ABORTAR"_cp437)};

// With no pair held, a block that can be grabbed with a neighbour types the Left or Right arrows that
// bring the cursor onto the big block's half that touches the small one, then Space. A big block with a
// small one on each side, or a small one between two big ones, pairs with the neighbour on the side of
// the half clicked.
//
// With a pair held, a place (either row) types the moves that bring the pair's middle there on the floor
// and release it: Up when it lies on the floor, the sideways steps, Down, Space. Only where the rules let
// it down and release it; its own place on the floor types only Space. A lowering that ends the attempt
// (the limit) is not followed by the Space, which the banner would take.
//
// The help bar's arrows, "SPACE" and "ESC" type their keys.
//
// Last come the blocks, each named by its row, its first place and its size and digit, and whether the
// cursor is on it or it is part of the pair held ("no chão no lugar 2, bloco grande 8, seleccionado"); a
// click on one types what the targets before it give. Then, over the selected place or the pair's three and
// typing nothing, the status of the selection ("seleccionado bloco grande 8, no chão no lugar 2",
// "agarrados bloco grande 9 e bloco pequeno 1, no ar nos lugares 5 a 7").
std::vector<PointerTarget> PermutaTargets(const PermutaBoard& board);

// A key the rules refuse for the pair, as a player who hears the screen is told it: "aqui não há par".
std::string PermutaRefusalPhrase(PairRefusal refusal);

}  // namespace problemas
