#include "problems/cavalos/cavalos_targets.hpp"

#include <string>

#include "pc/click_targets.hpp"
#include "problems/cavalos/knight_board.hpp"

namespace problemas {

std::vector<PointerTarget> CavalosTargets() {
  std::vector<PointerTarget> targets;
  for (int k = 1; k <= 9; ++k) {
    const int top = CellTopRow(k);
    const int left = CellLeftColumn(k);
    targets.push_back({{top, left - 1, top + 2, left + 6}, std::string(1, static_cast<char>('0' + k))});
  }
  AddHelpBarTargets(targets, kCavalosHelpBar,
                    {{"1", "1"},
                     {"2", "2"},
                     {"3", "3"},
                     {"4", "4"},
                     {"5", "5"},
                     {"6", "6"},
                     {"7", "7"},
                     {"8", "8"},
                     {"9", "9"},
                     {"ESC - ABORTAR", kEscapeKeyBytes}});
  return targets;
}

}  // namespace problemas
