#include "problems/divisao/divisao_targets.hpp"

#include <string>

#include "pc/click_targets.hpp"
#include "problems/divisao/containers.hpp"

namespace problemas {

namespace {

// 0-based rows. The tallest container reaches the top row, so each container's target runs from there
// down to its bottom line: the counters and the question above the shorter two belong to them too.
constexpr int kTopRow = 0;

}  // namespace

std::string DivisaoRefusalPhrase(PourRefusal refusal, int from) {
  switch (refusal) {
    case PourRefusal::kNone: break;
    case PourRefusal::kSameContainer: return "recipiente " + std::to_string(from) + " para si mesmo, nada despejado";
    case PourRefusal::kEmptySource: return "recipiente " + std::to_string(from) + " vazio";
  }
  return {};
}

std::vector<PointerTarget> DivisaoTargets(PourQuestion question, const Containers& containers) {
  std::vector<PointerTarget> targets;
  for (int k = 1; k <= 3; ++k) {
    const int left = Containers::LeftWallColumn(k);
    const int top = Containers::kBottomRow - containers.ContainerCapacity(k);
    targets.push_back({{top, left, Containers::kBottomRow, left + Containers::kUnitWidth - 1},
                       std::string(1, static_cast<char>('0' + k)),
                       "recipiente " + std::to_string(k) + ", " + std::to_string(containers.ContainerLevel(k)) +
                           " de " + std::to_string(containers.ContainerCapacity(k)) + " unidades",
                       TargetRole::kBoard});
  }
  for (int k = 1; k <= 3; ++k) {
    const int left = Containers::LeftWallColumn(k);
    targets.push_back({{kTopRow, left, Containers::kBottomRow, left + Containers::kUnitWidth - 1},
                       std::string(1, static_cast<char>('0' + k))});
  }
  AddHelpBarTargets(
      targets, kDivisaoHelpBar,
      {{"1", "1"}, {"2", "2"}, {"3", "3"}, {"ESC - ABORTAR", question == PourQuestion::kFrom ? kEscapeKeyBytes : ""}});
  return targets;
}

}  // namespace problemas
