#include "problems/cavalos/cavalos_targets.hpp"

#include <string>

#include "pc/click_targets.hpp"

namespace problemas {

namespace {

constexpr int kHelpRow = 23;
constexpr std::string_view kHelpBar = "   1,2,3,4,5,6,7,8,9 - MOVER    ESC - ABORTAR";

// 0-based screen row and column of the top-left corner of cell k's inside, as the board is drawn: the
// keypad's order, 7 8 9 at the top.
int CellTopRow(int k) { return 12 - 4 * ((k - 1) / 3); }
int CellLeftColumn(int k) { return 8 * ((k - 1) % 3) + 5; }

}  // namespace

std::vector<PointerTarget> CavalosTargets() {
  std::vector<PointerTarget> targets;
  for (int k = 1; k <= 9; ++k) {
    const int top = CellTopRow(k);
    const int left = CellLeftColumn(k);
    targets.push_back({{top, left - 1, top + 2, left + 6}, std::string(1, static_cast<char>('0' + k))});
  }
  AddHelpBarTargets(targets, kHelpRow, kHelpBar,
                    {{"1", "1"}, {"2", "2"}, {"3", "3"}, {"4", "4"}, {"5", "5"}, {"6", "6"}, {"7", "7"},
                     {"8", "8"}, {"9", "9"}, {"ESC - ABORTAR", kEscapeKeyBytes}});
  return targets;
}

}  // namespace problemas
