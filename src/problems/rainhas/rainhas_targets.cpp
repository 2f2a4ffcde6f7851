#include "problems/rainhas/rainhas_targets.hpp"

#include <cstdlib>
#include <string>

#include "pc/click_targets.hpp"
#include "problems/rainhas/queen_board.hpp"

namespace problemas {

namespace {

// Square (row, column) covers these two screen rows and four columns, 0-based, as the board is drawn.
CellArea SquareArea(int row, int column) { return {2 * row - 2, 4 * column + 15, 2 * row - 1, 4 * column + 18}; }

}  // namespace

std::vector<PointerTarget> RainhasTargets(int selected_row, int selected_column) {
  std::vector<PointerTarget> targets;
  for (int row = 1; row <= QueenBoard::kSize; ++row) {
    const std::string vertical =
        Repeated(row < selected_row ? kUpKeyBytes : kDownKeyBytes, std::abs(row - selected_row));
    for (int column = 1; column <= QueenBoard::kSize; ++column) {
      const std::string horizontal =
          Repeated(column < selected_column ? kLeftKeyBytes : kRightKeyBytes, std::abs(column - selected_column));
      targets.push_back({SquareArea(row, column), vertical + horizontal + " "});
    }
  }
  AddHelpBarTargets(targets, kRainhasHelpBar,
                    {{"\x11", kLeftKeyBytes},
                     {"\x10", kRightKeyBytes},
                     {"\x1e", kUpKeyBytes},
                     {"\x1f", kDownKeyBytes},
                     {"SPACE - INSERIR/RETIRAR", " "},
                     {"ESC - ABORTAR", kEscapeKeyBytes}});
  return targets;
}

}  // namespace problemas
