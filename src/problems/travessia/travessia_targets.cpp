#include "problems/travessia/travessia_targets.hpp"

#include <string>

#include "pc/click_targets.hpp"

namespace problemas {

namespace {

using namespace river_scene;

// The river's two rows between the banks.
constexpr CellArea kWater{kGroundRow, kWaterColumn, kGroundRow + 1, 57};

// Person k's weight label on a bank, with the sky above it and his number on the ground below.
CellArea OnBank(int labels_column, int person) {
  const int left = labels_column + 3 + 5 * (person - 1);
  return {kLabelRow - 1, left, kGroundRow, left + 3};
}

// Person k's seat in the boat and its neighbours, the sky above it included.
CellArea InBoat(int boat_column, int person) {
  const int left = boat_column + 2 + 3 * (person - 1);
  return {kLabelRow - 1, left, kLabelRow, left + 2};
}

}  // namespace

std::vector<PointerTarget> TravessiaTargets(const Crossing& crossing, TurnPhase phase) {
  const bool unloading = phase == TurnPhase::kUnloading;
  const int boat_column = crossing.BoatSide == Crossing::kLeftBank ? kBoatAtLeftColumn : kBoatAtRightColumn;
  const Place& bank_at_boat = crossing.Places[crossing.BoatSide];
  const Place& boat = crossing.Places[Crossing::kBoat];

  std::vector<PointerTarget> targets;
  std::string person_keys[4];
  for (int person = 1; person <= 3; ++person) {
    const std::string digit(1, static_cast<char>('0' + person));
    if (boat[person] == 'X' && unloading) {
      person_keys[person] = digit;
      targets.push_back({InBoat(boat_column, person), digit});
    }
    if (bank_at_boat[person] == 'X') {
      // Space ends the unloading; the loading that follows asks for him, as his bank is not empty.
      const int labels = crossing.BoatSide == Crossing::kLeftBank ? kLeftLabelsColumn : kRightLabelsColumn;
      targets.push_back({OnBank(labels, person), unloading ? " " + digit : digit});
      if (!unloading) person_keys[person] = digit;
    }
  }

  // Unloading ends at the first Space; loading, if there is anybody left to load, at the second.
  std::string cross;
  if (unloading) {
    cross = crossing.BankAtBoatEmpty() ? " " : "  ";
  } else if (!crossing.BoatEmpty() || crossing.Solved()) {
    cross = " ";
  }
  if (!cross.empty()) {
    targets.push_back({{kLabelRow - 1, boat_column + 1, kLabelRow, boat_column + kBoatWidth - 2}, cross});
    targets.push_back({kWater, cross});
  }

  const bool space_taken = unloading || !crossing.BoatEmpty() || crossing.Solved();
  AddHelpBarTargets(targets, kTravessiaHelpBar,
                    {{"1", person_keys[1]},
                     {"2", person_keys[2]},
                     {"3", person_keys[3]},
                     {"SPACE - ATRAVESSAR", space_taken ? " " : ""}});
  return targets;
}

}  // namespace problemas
