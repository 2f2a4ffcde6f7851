#include "problems/travessia/travessia_targets.hpp"

#include <string>
#include <vector>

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

constexpr const char* kPersonNames[] = {"", "filho 1", "filho 2", "pai"};

// Who is in a place: "ninguém", "pai", "filho 1 e pai".
std::string WhoIsIn(const Place& place) {
  std::vector<std::string> names;
  for (int person = 1; person <= 3; ++person) {
    if (place[person] == 'X') names.emplace_back(kPersonNames[person]);
  }
  if (names.empty()) return "ninguém";
  std::string who = names.front();
  for (std::size_t i = 1; i < names.size(); ++i) who += (i + 1 == names.size() ? " e " : ", ") + names[i];
  return who;
}

}  // namespace

std::string TravessiaRefusalPhrase(int person, TurnPhase phase) {
  return std::string(kPersonNames[person]) +
         (phase == TurnPhase::kUnloading ? " não está no barco" : " não está nesta margem");
}

std::vector<PointerTarget> TravessiaTargets(const Crossing& crossing, TurnPhase phase) {
  return TravessiaTargets(crossing, phase, false);
}

std::vector<PointerTarget> TravessiaTargets(const Crossing& crossing, TurnPhase phase, bool just_crossed) {
  return TravessiaTargets(crossing, phase, just_crossed, 0);
}

std::vector<PointerTarget> TravessiaTargets(const Crossing& crossing, TurnPhase phase, bool just_crossed,
                                            int stepped_out) {
  const bool unloading = phase == TurnPhase::kUnloading;
  const int boat_column = crossing.BoatSide() == Crossing::kLeftBank ? kBoatAtLeftColumn : kBoatAtRightColumn;
  const Place& bank_at_boat = crossing.Places(crossing.BoatSide());
  const Place& boat = crossing.Places(Crossing::kBoat);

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
      const int labels = crossing.BoatSide() == Crossing::kLeftBank ? kLeftLabelsColumn : kRightLabelsColumn;
      targets.push_back({OnBank(labels, person), unloading ? " " + digit : digit});
      if (!unloading) person_keys[person] = digit;
    }
  }

  // Unloading ends at the first Space; loading, if there is anybody left to load, at the second.
  std::size_t spaces = 0;
  if (unloading) {
    spaces = crossing.BankAtBoatEmpty() ? 1 : 2;
  } else if (!crossing.BoatEmpty() || crossing.Solved()) {
    spaces = 1;
  }
  if (spaces > 0) {
    const std::string cross(spaces, ' ');
    targets.push_back({{kLabelRow - 1, boat_column + 1, kLabelRow, boat_column + kBoatWidth - 2}, cross});
    targets.push_back({kWater, cross});
  }

  const bool space_taken = unloading || !crossing.BoatEmpty() || crossing.Solved();
  AddHelpBarTargets(targets, kTravessiaHelpBar,
                    {{"1", person_keys[1]},
                     {"2", person_keys[2]},
                     {"3", person_keys[3]},
                     {"SPACE - ATRAVESSAR", space_taken ? " " : ""}});
  for (PointerTarget& target : targets) {
    if (target.keys.empty() || target.area.top_row > kGroundRow) continue;
    const char digit = target.keys.back();
    if (digit >= '1' && digit <= '3') target.name = std::string(kPersonNames[digit - '0']);
  }

  // The scene as a player hears it, after the targets that a click finds first.
  const bool boat_left = crossing.BoatSide() == Crossing::kLeftBank;
  const CellArea left_bank{kLabelRow, 0, kGroundRow + 1, kWaterColumn - 1};
  const CellArea right_bank{kLabelRow, 58, kGroundRow + 1, 79};
  const CellArea boat_area{kLabelRow - 1, boat_column, kLabelRow, boat_column + kBoatWidth - 1};
  const std::vector<PointerTarget> scene = {
      {left_bank, "", "margem esquerda, " + WhoIsIn(crossing.Places(Crossing::kLeftBank)), TargetRole::kBoard},
      {boat_area, std::string(KeysForClick(targets, kLabelRow, boat_column + kBoatWidth / 2)),
       std::string("barco, na margem ") + (boat_left ? "esquerda" : "direita") + ", com " + WhoIsIn(boat),
       TargetRole::kBoard},
      {kWater, std::string(KeysForClick(targets, kGroundRow, kWaterColumn)), "rio", TargetRole::kBoard},
      {right_bank, "", "margem direita, " + WhoIsIn(crossing.Places(Crossing::kRightBank)), TargetRole::kBoard},
  };
  targets.insert(targets.end(), scene.begin(), scene.end());
  // The boat in a phrase, which is how a turn is told: who steps in or out, and the crossing itself.
  const std::string side = boat_left ? "esquerda" : "direita";
  std::string boat_said = "barco na margem " + side + ", com " + WhoIsIn(boat);
  if (just_crossed) {
    boat_said = "o barco atravessa para a margem " + side + " com " + WhoIsIn(boat);
  } else if (stepped_out >= 1 && stepped_out <= 3) {
    boat_said = std::string(kPersonNames[stepped_out]) + " sai do barco para a margem " + side;
  }
  targets.push_back({boat_area, "", std::move(boat_said), TargetRole::kStatus});
  return targets;
}

}  // namespace problemas
