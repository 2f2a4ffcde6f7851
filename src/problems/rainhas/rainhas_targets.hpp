#pragma once
// What a click or a tap types on the Rainhas board: a square is selected and a queen put on it or taken
// off, as the arrows and Space would.

#include <vector>

#include "pc/pages.hpp"
#include "platform/pointer.hpp"
#include "problems/rainhas/queen_board.hpp"

namespace problemas {

// The key legend on the bottom row: the screen draws it, and its names are click targets.
// TRANSLATORS: the help bar, row 23 from column 0, width 80; the arrows, "SPACE - INSERIR/RETIRAR" and
// "ESC - ABORTAR" as translated must stand in it, for a click on them.
inline constexpr HelpBar kRainhasHelpBar{
    Translatable("   ◄,►,▲,▼ - SELECCIONAR     SPACE - INSERIR/RETIRAR     ESC - ABORTAR"_cp437)};

// With the selection on (row, column), 1..10: a square types the Up or Down arrows, then the Left or Right
// arrows, that bring the selection onto it, then Space. The help bar's arrows, "SPACE" and "ESC" type
// their keys.
std::vector<PointerTarget> RainhasTargets(int selected_row, int selected_column);
// The same, each square named by its row and column and what it holds: a queen, attacked, or free; and
// the selected one says so ("linha 2 coluna 5, livre, seleccionada"). Then, holding no cell, the summaries
// (the queens' squares; the count of free squares, listed when ten or fewer) and the status of the
// selected square ("linha 2 coluna 5, livre", "rainha em linha 2 coluna 5").
std::vector<PointerTarget> RainhasTargets(int selected_row, int selected_column, const QueenBoard& board);

}  // namespace problemas
