/*
 * Keeps the father and the two sons as marks in three places, the two banks and the boat, and
 * draws the river from those marks. Boarding and landing both go through MovePerson, which shifts
 * one mark and redraws the whole scene, while CrossRiver repaints only the boat picture, column by
 * column. A move is never refused for its weight; Overloaded tells that when asked. The glide
 * paints neither banks nor water, so DrawRiver must have run before it.
 */
#include "problems/travessia/crossing.hpp"

#include "pc/pages.hpp"
#include "problems/travessia/travessia_targets.hpp"

namespace problemas {

namespace {

constexpr std::string_view kWater = "ssssssssssssssssssssssssssssssssssss";
// Fills columns 22 to 57, the gap between the banks in the ground lines.
static_assert(kWater.size() == 36);

// ▓ is CP437 code 178.
constexpr std::array<std::string_view, 3> kGroundLines = {
    "▓0▓▓1▓▓▓▓2▓▓▓▓3▓▓▓▓▓▓▓ssssssssssssssssssssssssssssssssssss▓▓▓▓0▓▓1▓▓▓▓2▓▓▓▓3▓▓▓"_cp437,
    "▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓ssssssssssssssssssssssssssssssssssss▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓"_cp437,
    "▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓"_cp437,
};
// Sizes count bytes, so 79 holds only when each ▓ has become one CP437 byte; in UTF-8 it takes
// three.
static_assert(kGroundLines[0].size() == 79 && kGroundLines[1].size() == 79 && kGroundLines[2].size() == 79);
static_assert(static_cast<std::uint8_t>(kGroundLines[2][0]) == 178);

using namespace river_scene;

constexpr int kPersons = 3;

int PersonOfKey(std::uint8_t key) {
  // The result serves directly as an index into a Place, so other keys must be filtered out
  // beforehand.
  assert(key >= '1' && key <= '3');
  return key - '0';
}

// The seat of person k in the boat picture: the sons are small, the father is big.
char Seat(int person) { return person == kFather ? 'O' : 'o'; }

}  // namespace

void Crossing::ResetCrossing() { Arrange("XXX", "   ", "   ", kRightBank); }

// The caller marks each person in exactly one of the three strings and passes a bank, not kBoat,
// as boat_side: the moves and CrossRiver rely on both.
void Crossing::Arrange(std::string_view left, std::string_view boat, std::string_view right, int boat_side) {
  assert(left.size() == kPersons && boat.size() == kPersons && right.size() == kPersons);
  for (int person = 1; person <= kPersons; ++person) {
    const auto at = static_cast<std::size_t>(person - 1);
    places_[kLeftBank][person] = left[at];
    places_[kBoat][person] = boat[at];
    places_[kRightBank][person] = right[at];
  }
  boat_side_ = boat_side;
}

bool Crossing::MovePerson(std::uint8_t key, int from, int to) {
  const int person = PersonOfKey(key);
  // A refused move leaves both state and screen as they were.
  if (places_[from][person] != 'X') return false;
  places_[from][person] = ' ';
  places_[to][person] = 'X';
  DrawRiver();
  return true;
}

bool Crossing::PutInBoat(std::uint8_t key) { return MovePerson(key, boat_side_, kBoat); }

bool Crossing::TakeOutOfBoat(std::uint8_t key) { return MovePerson(key, kBoat, boat_side_); }

bool Crossing::Overloaded() const {
  int load_kg = 0;
  for (int person = 1; person <= kPersons; ++person) {
    if (places_[kBoat][person] == 'X') load_kg += PersonWeightKg(person);
  }
  // Exactly 100 kg still floats: two sons pass, the father with one son makes 150.
  return load_kg > kBoatCapacityKg;
}

// Somebody still sitting in the boat at the right bank has not arrived.
bool Crossing::Solved() const { return Marks(places_[kRightBank]) == "XXX"; }

void Crossing::DrawBankLabels(int bank, int column) {
  pc_.MoveTo(kLabelRow, column);
  pc_.Write("- -");
  for (int person = 1; person <= kPersons; ++person) {
    // Four blanks, as wide as a weight, erase the label of a person who left and keep the later
    // labels above their numbers.
    if (places_[bank][person] != 'X') {
      pc_.Write("    ");
    } else {
      pc_.Write(person == kFather ? "100K" : "50Kg");
    }
    pc_.Write("-");
  }
}

void Crossing::DrawRiver() {
  DrawBankLabels(kLeftBank, kLeftLabelsColumn);
  DrawBankLabels(kRightBank, kRightLabelsColumn);
  pc_.NewLines(1);

  // The ground of both banks, with the person numbers under their labels; the river bed between them is
  // covered by the water next.
  pc_.SetColour(colour::kGreen);
  pc_.MoveTo(kGroundRow, 0);
  for (std::string_view line : kGroundLines) {
    pc_.Write(line);
    pc_.NewLines(1);
  }

  pc_.SetColour(colour::kLightGrey);
  pc_.SetBackground(colour::kBlue);
  pc_.MoveTo(kGroundRow, kWaterColumn);
  pc_.Write(kWater);
  pc_.NewLines(1);
  pc_.MoveTo(kGroundRow + 1, kWaterColumn);
  pc_.Write(kWater);
  pc_.NewLines(1);

  // Without the black background the boat and the help bar would inherit the water's blue.
  pc_.SetColour(colour::kLightGrey);
  pc_.SetBackground(colour::kBlack);
  WriteBoatPicture(boat_side_ == kLeftBank ? kBoatAtLeftColumn : kBoatAtRightColumn);

  DrawHelpBar(pc_, kTravessiaHelpBar);
  pc_.SetColour(colour::kLightGrey);
}

// The picture carries a blank at each end, so at every step of the glide it wipes the column it leaves.
void Crossing::WriteBoatPicture(int column) {
  char seats[kPersons];
  for (int person = 1; person <= kPersons; ++person) {
    seats[person - 1] = places_[kBoat][person] == 'X' ? Seat(person) : ' ';
  }
  pc_.MoveTo(kLabelRow, column);
  pc_.Write(" \\__");
  pc_.WriteGlyph(static_cast<std::uint8_t>(seats[0]));
  pc_.Write("_");
  pc_.WriteGlyph(static_cast<std::uint8_t>(seats[1]));
  pc_.Write("_");
  pc_.WriteGlyph(static_cast<std::uint8_t>(seats[2]));
  pc_.Write("__/ ");
}

void Crossing::CrossRiver() {
  if (boat_side_ == kLeftBank) {
    for (int column = kBoatAtLeftColumn; column <= kBoatAtRightColumn; ++column) WriteBoatPicture(column);
  } else {
    for (int column = kBoatAtRightColumn; column >= kBoatAtLeftColumn; --column) WriteBoatPicture(column);
  }
  // The banks are -1 and 1, so negation swaps them; passengers stay marked in the boat until taken
  // out.
  boat_side_ = -boat_side_;
}

}  // namespace problemas
