#pragma once
// What a click or a tap types while Cavalos asks for a move: a cell of the board types its number.

#include <string>
#include <vector>

#include "pc/pages.hpp"
#include "platform/pointer.hpp"
#include "problems/cavalos/knight_board.hpp"

namespace problemas {

// The key legend on the bottom row: the screen draws it, and its names are click targets.
// TRANSLATORS: the help bar, row 23 from column 0, width 80; the digits and "ESC - ABORTAR" as translated
// must stand in it, for a click on them.
inline constexpr HelpBar kCavalosHelpBar{Translatable("   1,2,3,4,5,6,7,8,9 - MOVER    ESC - ABORTAR")};

// Both questions of a move take any cell's digit and ESC: each cell of the board (its inside and the
// frame's column on either side) and each digit of the help bar types its number, "ESC - ABORTAR" types
// ESC. A cell is named by its number and what stands on it: a knight of the top side (the knights that
// start on 7 and 9), of the bottom side, or nothing ("casa 7, cavalo de cima").
std::vector<PointerTarget> CavalosTargets(const KnightCells<char>& board);

// A refused move as a player who hears the screen is told it: "casa 5 vazia".
std::string CavalosRefusalPhrase(KnightRefusal refusal, int from, int to);

// The spoken name of cell k as the board holds it.
std::string CavalosCellName(int k, char content);

}  // namespace problemas
