#include "problems/cavalos/cavalos_targets.hpp"

#include <string>

#include "pc/click_targets.hpp"
#include "platform/translation.hpp"
#include "problems/cavalos/knight_board.hpp"

namespace problemas {

// A cell's name is its place, a comma and what stands there, as the narration groups the board's parts by
// what they hold; {1} is the cell's number, the place's last word.
std::string CavalosCellName(int k, char content) {
  const std::string number = std::to_string(k);
  switch (content) {
    // TRANSLATORS: a cell's name: its place, ending in its number {1}, then a comma and what stands there
    // (the knights that start at the top, those that start at the bottom, nothing).
    case kUpperKnight: return Fill(TranslateSpoken("casa {1}, cavalo de cima"), {number});
    case kLowerKnight: return Fill(TranslateSpoken("casa {1}, cavalo de baixo"), {number});
    default: return Fill(TranslateSpoken("casa {1}, vazia"), {number});
  }
}

std::string CavalosRefusalPhrase(KnightRefusal refusal, int from, int to) {
  const std::string left = std::to_string(from);
  const std::string reached = std::to_string(to);
  switch (refusal) {
    case KnightRefusal::kNone: break;
    case KnightRefusal::kNoKnight: return Fill(TranslateSpoken("casa {1} vazia"), {left});
    // TRANSLATORS: a refused move: no knight's jump goes from cell {1} to cell {2}.
    case KnightRefusal::kNoJump: return Fill(TranslateSpoken("de {1} não se salta para {2}"), {left, reached});
    case KnightRefusal::kTaken: return Fill(TranslateSpoken("casa {1} ocupada"), {reached});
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
                     // TRANSLATORS: a key's name on the help bar; its translation stands in the bar's.
                     {Translatable("ESC - ABORTAR"), kEscapeKeyBytes}});
  return targets;
}

}  // namespace problemas
