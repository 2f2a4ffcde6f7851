#include "problems/cavalos/cavalos_targets.hpp"

#include <string>

#include "pc/click_targets.hpp"
#include "problems/cavalos/knight_board.hpp"

namespace problemas {

std::string CavalosCellName(int k, char content) {
  std::string name = "casa " + std::to_string(k) + ", ";
  switch (content) {
    case kUpperKnight: return name + "cavalo de cima";
    case kLowerKnight: return name + "cavalo de baixo";
    default: return name + "vazia";
  }
}

std::string CavalosRefusalPhrase(KnightRefusal refusal, int from, int to) {
  switch (refusal) {
    case KnightRefusal::kNone: break;
    case KnightRefusal::kNoKnight: return "casa " + std::to_string(from) + " vazia";
    case KnightRefusal::kNoJump: return "de " + std::to_string(from) + " não se salta para " + std::to_string(to);
    case KnightRefusal::kTaken: return "casa " + std::to_string(to) + " ocupada";
  }
  return {};
}

std::vector<PointerTarget> CavalosTargets(const KnightCells<char>& board) {
  std::vector<PointerTarget> targets;
  for (int k = 1; k <= 9; ++k) {
    const int top = CellTopRow(k);
    const int left = CellLeftColumn(k);
    targets.push_back({{top, left - 1, top + 2, left + 6},
                       std::string(1, static_cast<char>('0' + k)),
                       CavalosCellName(k, board[k]),
                       TargetRole::kBoard});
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
