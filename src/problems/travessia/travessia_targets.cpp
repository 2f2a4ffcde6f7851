#include "problems/travessia/travessia_targets.hpp"

#include <string>
#include <string_view>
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

// TRANSLATORS: the persons, as the phrases about the crossing name them.
constexpr std::string_view kPersonNames[] = {"", TranslatableSpoken("filho 1"), TranslatableSpoken("filho 2"),
                                             TranslatableSpoken("pai")};

std::string PersonName(int person) { return std::string(TranslateSpoken(kPersonNames[person])); }

// Who is in a place: "ninguém", "pai", "filho 1 e pai".
std::string WhoIsIn(const Place& place) {
  std::vector<std::string> names;
  for (int person = 1; person <= 3; ++person) {
    if (place[person] == 'X') names.push_back(PersonName(person));
  }
  if (names.empty()) return std::string(TranslateSpoken("ninguém"));
  std::string who = names.front();
  for (std::size_t i = 1; i + 1 < names.size(); ++i) who += ", " + names[i];
  // TRANSLATORS: the last of two or three persons: {1} the others ("filho 1, filho 2"), {2} the last one.
  if (names.size() > 1) who = Fill(TranslateSpoken("{1} e {2}"), {who, names.back()});
  return who;
}

// The boat's bank, as the phrases about it name it.
std::string_view SideName(bool boat_left) {
  // TRANSLATORS: a bank of the river, as {1} of "barco, na margem {1}, com {2}" and the like.
  return boat_left ? TranslateSpoken("esquerda") : TranslateSpoken("direita");
}

}  // namespace

std::string TravessiaRefusalPhrase(int person, TurnPhase phase) {
  // TRANSLATORS: a move refused: {1} is a person ("pai"), not in the boat, or not on the boat's bank.
  return Fill(phase == TurnPhase::kUnloading ? TranslateSpoken("{1} não está no barco")
                                             : TranslateSpoken("{1} não está nesta margem"),
              {PersonName(person)});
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
  AddHelpBarTargets(
      targets, kTravessiaHelpBar,
      {{"1", person_keys[1]}, {"2", person_keys[2]}, {"3", person_keys[3]}, {kCrossKeyName, space_taken ? " " : ""}});
  for (PointerTarget& target : targets) {
    if (target.keys.empty() || target.area.top_row > kGroundRow) continue;
    const char digit = target.keys.back();
    if (digit >= '1' && digit <= '3') target.name = PersonName(digit - '0');
  }

  // The scene as a player hears it, after the targets that a click finds first.
  const bool boat_left = crossing.BoatSide() == Crossing::kLeftBank;
  const CellArea left_bank{kLabelRow, 0, kGroundRow + 1, kWaterColumn - 1};
  const CellArea right_bank{kLabelRow, 58, kGroundRow + 1, 79};
  const CellArea boat_area{kLabelRow - 1, boat_column, kLabelRow, boat_column + kBoatWidth - 1};
  const std::string_view side = SideName(boat_left);
  const std::vector<PointerTarget> scene = {
      {left_bank, "",
       // TRANSLATORS: the left bank: {1} who stands on it ("filho 1 e pai", "ninguém").
       Fill(TranslateSpoken("margem esquerda, {1}"), {WhoIsIn(crossing.Places(Crossing::kLeftBank))}),
       TargetRole::kBoard},
      {boat_area, std::string(KeysForClick(targets, kLabelRow, boat_column + kBoatWidth / 2)),
       // TRANSLATORS: the boat: {1} its bank ("esquerda"), {2} who is in it.
       Fill(TranslateSpoken("barco, na margem {1}, com {2}"), {side, WhoIsIn(boat)}), TargetRole::kBoard},
      // TRANSLATORS: the river between the banks.
      {kWater, std::string(KeysForClick(targets, kGroundRow, kWaterColumn)), std::string(TranslateSpoken("rio")),
       TargetRole::kBoard},
      {right_bank, "",
       // TRANSLATORS: the right bank: {1} who stands on it.
       Fill(TranslateSpoken("margem direita, {1}"), {WhoIsIn(crossing.Places(Crossing::kRightBank))}),
       TargetRole::kBoard},
  };
  targets.insert(targets.end(), scene.begin(), scene.end());
  // The boat in a phrase, which is how a turn is told: who steps in or out, and the crossing itself.
  // TRANSLATORS: the boat's status: {1} its bank ("esquerda"), {2} who is in it ("filho 1 e pai", "ninguém").
  std::string boat_said = Fill(TranslateSpoken("barco na margem {1}, com {2}"), {side, WhoIsIn(boat)});
  if (just_crossed) {
    // TRANSLATORS: {1} the bank the boat reaches ("direita"), {2} who is in it.
    boat_said = Fill(TranslateSpoken("o barco atravessa para a margem {1} com {2}"), {side, WhoIsIn(boat)});
  } else if (stepped_out >= 1 && stepped_out <= 3) {
    // TRANSLATORS: {1} a person ("filho 2"), {2} the bank he steps onto ("direita").
    boat_said = Fill(TranslateSpoken("{1} sai do barco para a margem {2}"), {PersonName(stepped_out), side});
  }
  targets.push_back({boat_area, "", std::move(boat_said), TargetRole::kStatus});
  return targets;
}

}  // namespace problemas
