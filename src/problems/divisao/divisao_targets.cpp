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
    case PourRefusal::kSameContainer:
      // TRANSLATORS: a pour refused: {1} is the container's number, named as source and destination.
      return Fill(TranslateSpoken("recipiente {1} para si mesmo, nada despejado"), {std::to_string(from)});
    case PourRefusal::kEmptySource:
      // TRANSLATORS: a pour refused: {1} is the number of the container poured from.
      return Fill(TranslateSpoken("recipiente {1} vazio"), {std::to_string(from)});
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
                       // TRANSLATORS: a container: {1} its number, {2} the milk in it, {3} its capacity.
                       Fill(TranslateSpoken("recipiente {1}, {2} de {3} unidades"),
                            {std::to_string(k), std::to_string(containers.ContainerLevel(k)),
                             std::to_string(containers.ContainerCapacity(k))}),
                       TargetRole::kBoard});
  }
  for (int k = 1; k <= 3; ++k) {
    const int left = Containers::LeftWallColumn(k);
    targets.push_back({{kTopRow, left, Containers::kBottomRow, left + Containers::kUnitWidth - 1},
                       std::string(1, static_cast<char>('0' + k))});
  }
  AddHelpBarTargets(
      targets, kDivisaoHelpBar,
      {{"1", "1"}, {"2", "2"}, {"3", "3"}, {kAbortKeyName, question == PourQuestion::kFrom ? kEscapeKeyBytes : ""}});
  return targets;
}

}  // namespace problemas
