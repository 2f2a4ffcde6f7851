#pragma once
// The river crossing itself: who stands where, the two moves, the two tests, and the river scene with the
// boat's glide. The Travessia driver owns one Crossing for as long as it runs.

#include <array>
#include <cassert>
#include <cstdint>
#include <string_view>

#include "pc/pc.hpp"
#include "pc/range_array.hpp"

namespace problemas {

// Where the river scene stands on the screen, 0-based rows and columns: the scene is drawn there and its
// click targets stand there.
namespace river_scene {
inline constexpr int kLabelRow = 19;
inline constexpr int kGroundRow = 20;
inline constexpr int kLeftLabelsColumn = 0;
inline constexpr int kRightLabelsColumn = 61;
inline constexpr int kWaterColumn = 22;
// The boat picture's first column at each bank; the glide passes every column in between.
inline constexpr int kBoatAtLeftColumn = 21;
inline constexpr int kBoatAtRightColumn = 46;
inline constexpr int kBoatWidth = 13;  // a blank at each end
}  // namespace river_scene

// One place (a bank or the boat): character k is "X" when person k is there, a blank otherwise.
// Persons 1 and 2 are the sons, 3 is the father.
using Place = RangeArray<char, 1, 3>;

inline constexpr int kFather = 3;
inline constexpr int kSonWeightKg = 50;
inline constexpr int kFatherWeightKg = 100;
// The boat sinks under more than this.
inline constexpr int kBoatCapacityKg = 100;
constexpr int PersonWeightKg(int person) { return person == kFather ? kFatherWeightKg : kSonWeightKg; }

// The three marks of a place as text, e.g. "X X".
inline std::string_view Marks(const Place& place) {
  return std::string_view(place.Items().data(), place.Items().size());
}

class Crossing {
 public:
  static constexpr int kLeftBank = -1;
  static constexpr int kBoat = 0;
  static constexpr int kRightBank = 1;

  explicit Crossing(Pc& pc) : pc_(pc) { ResetCrossing(); }

  // Everybody on the left bank, the boat empty at the right bank: the driver sails it over before the
  // first turn.
  void ResetCrossing();
  // Any position: the marks of the left bank, the boat and the right bank ("X X"), and the boat's bank.
  // Draws nothing.
  void Arrange(std::string_view left, std::string_view boat, std::string_view right, int boat_side);
  // key "1".."3": that person steps from the bank where the boat lies into the boat, if he stands there;
  // false (the rules refuse it) where he does not.
  bool PutInBoat(std::uint8_t key);
  // key "1".."3": that person steps out of the boat onto the bank where it lies, if he sits in it; false
  // where he does not.
  bool TakeOutOfBoat(std::uint8_t key);
  // The whole scene from the state: weight labels, ground, water, boat, help bar.
  void DrawRiver();
  // Glides the boat picture to the other bank and moves the boat there.
  void CrossRiver();

  // More than the boat's capacity in it: the father with at least one son.
  bool Overloaded() const;
  // Everybody on the right bank.
  bool Solved() const;

  bool BoatEmpty() const { return Marks(places_[kBoat]) == "   "; }
  bool BankAtBoatEmpty() const { return Marks(places_[boat_side_]) == "   "; }

  // -1 left bank, 0 boat, 1 right bank.
  const Place& Places(int where) const { return places_[where]; }
  int BoatSide() const { return boat_side_; }  // -1 or 1, never 0

 private:
  bool MovePerson(std::uint8_t key, int from, int to);
  void DrawBankLabels(int bank, int column);
  void WriteBoatPicture(int column);

  Pc& pc_;
  RangeArray<Place, kLeftBank, kRightBank> places_;
  int boat_side_ = kRightBank;
};

}  // namespace problemas
