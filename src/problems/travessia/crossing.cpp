/*
 * Keeps the crossing's state as 'X' marks in three places and draws the scene from those marks.
 * BoatSide is also the index of the bank where the boat lies, so boarding and leaving are one move
 * with its ends swapped. A successful move redraws the scene at once, while ResetCrossing changes
 * state only and leaves the drawing to the caller. CrossRiver draws just the boat, so the rest of
 * the scene must already be on screen.
 */
#include "problems/travessia/crossing.hpp"

#include "pc/pages.hpp"
#include "problems/travessia/travessia_targets.hpp"

namespace problemas {

namespace {

// Fills columns 22 to 57, the same run that the ground lines leave between the banks.
constexpr std::string_view kWater = "ssssssssssssssssssssssssssssssssssss";
static_assert(kWater.size() == 36);

// ▓ is CP437 code 178.
constexpr std::array<std::string_view, 3> kGroundLines = {
    "▓0▓▓1▓▓▓▓2▓▓▓▓3▓▓▓▓▓▓▓ssssssssssssssssssssssssssssssssssss▓▓▓▓0▓▓1▓▓▓▓2▓▓▓▓3▓▓▓"_cp437,
    "▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓ssssssssssssssssssssssssssssssssssss▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓"_cp437,
    "▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓"_cp437,
};
// One byte per screen column: left in UTF-8, each ▓ would take three bytes and these sizes would
// fail.
static_assert(kGroundLines[0].size() == 79 && kGroundLines[1].size() == 79 && kGroundLines[2].size() == 79);
static_assert(static_cast<std::uint8_t>(kGroundLines[2][0]) == 178);

using namespace river_scene;

constexpr int kPersons = 3;

// The caller filters the keys first; the assert is gone in builds with NDEBUG.
int PersonOfKey(std::uint8_t key) {
  assert(key >= '1' && key <= '3');
  return key - '0';
}

// The seat of person k in the boat picture: the sons are small, the father is big.
char Seat(int person) { return person == 3 ? 'O' : 'o'; }

}  // namespace

void Crossing::ResetCrossing() {
  for (int person = 1; person <= kPersons; ++person) {
    Places[kLeftBank][person] = 'X';
    Places[kBoat][person] = ' ';
    Places[kRightBank][person] = ' ';
  }
  BoatSide = kRightBank;
  RiverSolved = false;
  BoatOverloaded = false;
}

// Someone who isn't at `from` is ignored, without a redraw. Clearing one mark as the other is set
// keeps each person in a single place.
void Crossing::MovePerson(std::uint8_t key, int from, int to) {
  const int person = PersonOfKey(key);
  if (Places[from][person] != 'X') return;
  Places[from][person] = ' ';
  Places[to][person] = 'X';
  DrawRiver();
}

void Crossing::PutInBoat(std::uint8_t key) { MovePerson(key, BoatSide, kBoat); }

void Crossing::TakeOutOfBoat(std::uint8_t key) { MovePerson(key, kBoat, BoatSide); }

bool Crossing::Overloaded() const {
  const std::string_view boat = Marks(Places[kBoat]);
  // The third mark is the father's. "XX " (both sons) and "  X" (father alone) weigh 100 kg and
  // pass; "X X" weighs 150.
  return boat == " XX" || boat == "X X" || boat == "XXX";
}

bool Crossing::Solved() const { return Marks(Places[kRightBank]) == "XXX"; }

void Crossing::DrawBankLabels(int bank, int column) {
  pc_.MoveTo(kLabelRow, column);
  pc_.Write("- -");
  for (int person = 1; person <= kPersons; ++person) {
    if (Places[bank][person] != 'X') {
      // As wide as a weight, so it wipes the label of someone who left. Person k's label starts at
      // column + 3 + 5 * (k - 1): the father's on the right bank at 74.
      pc_.Write("    ");
    } else {
      pc_.Write(person == 3 ? "100K" : "50Kg");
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

  pc_.SetColour(colour::kLightGrey);
  pc_.SetBackground(colour::kBlack);
  // Drawn on the label row, over columns 21 to 58 at most, between the left labels (0 to 17) and
  // the right ones (from 61).
  WriteBoatPicture(BoatSide == kLeftBank ? kBoatAtLeftColumn : kBoatAtRightColumn);

  DrawHelpBar(pc_, kTravessiaHelpBar);
  pc_.SetColour(colour::kLightGrey);
}

// The picture carries a blank at each end, so at every step of the glide it wipes the column it leaves.
void Crossing::WriteBoatPicture(int column) {
  char seats[kPersons];
  for (int person = 1; person <= kPersons; ++person) {
    seats[person - 1] = Places[kBoat][person] == 'X' ? Seat(person) : ' ';
  }
  // Four characters, five for the seats and their gaps, then four: the 13 of kBoatWidth.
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
  if (BoatSide == kLeftBank) {
    for (int column = kBoatAtLeftColumn; column <= kBoatAtRightColumn; ++column) WriteBoatPicture(column);
  } else {
    for (int column = kBoatAtRightColumn; column >= kBoatAtLeftColumn; --column) WriteBoatPicture(column);
  }
  // Flipped only after the glide, whose direction and starting column depend on the old side.
  BoatSide = -BoatSide;
}

}  // namespace problemas
