#pragma once
// Permuta's shortest solution, pair moves typed as a player types them, and a board set up for a case:
// what the Permuta tests and the whole game's play share.

#include <gtest/gtest.h>

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/headless/headless_pc.hpp"
#include "problems/permuta/permuta_board.hpp"
#include "solutions.hpp"

namespace problemas::testing {

// The floor place where a pair is grabbed and the place where it is lowered.
struct PairMove {
  int grab_place;
  int lowered_place;
};

// The shortest solution: nine lowerings.
inline const std::vector<PairMove> kNineLoweringSolution = [] {
  std::vector<PairMove> moves;
  for (const auto& [grab, lowered] : SolutionPairs("permuta")) moves.push_back({grab, lowered});
  return moves;
}();

// A board with these floor and lifted rows (places 0..27), the cursor on `place` of `row`, the pair held
// or not: the state a rule or a target is checked on.
inline PermutaBoard BoardWithRows(Pc& pc, std::string_view floor, std::string_view lifted, int row, int place,
                                  bool held, int lowerings = 0) {
  // A row of another length is a fault of the case itself, in every build.
  EXPECT_EQ(floor.size(), static_cast<std::size_t>(PlaceRows::kPlaceCount)) << floor;
  EXPECT_EQ(lifted.size(), static_cast<std::size_t>(PlaceRows::kPlaceCount)) << lifted;
  PermutaBoard board(pc);
  board.Arrange(lifted, floor, row, place, held, lowerings);
  return board;
}

// Turns pair moves into keys, keeping track of where the cursor stands (on place 2 when an attempt
// starts). Arrows by default; with letters the lower-case d, c, o, p are typed instead.
class MoveScript {
 public:
  explicit MoveScript(ScriptedKeyboard& keys, bool letters = false) : keys_(keys), letters_(letters) {}

  void Left() { letters_ ? keys_.Type("o") : keys_.Left(); }
  void Right() { letters_ ? keys_.Type("p") : keys_.Right(); }
  void Up() { letters_ ? keys_.Type("d") : keys_.Up(); }
  void Down() { letters_ ? keys_.Type("c") : keys_.Down(); }
  void Space() { keys_.Type(" "); }

  void TravelTo(int place) {
    for (; cursor_ < place; ++cursor_) Right();
    for (; cursor_ > place; --cursor_) Left();
  }
  // Grab, lift, carry, lower, release.
  void Play(PairMove move) {
    TravelTo(move.grab_place);
    Space();
    Up();
    TravelTo(move.lowered_place);
    Down();
    Space();
  }
  template <typename Moves>
  void PlayAll(const Moves& moves) {
    for (PairMove move : moves) Play(move);
  }

 private:
  ScriptedKeyboard& keys_;
  bool letters_;
  int cursor_ = 2;
};

}  // namespace problemas::testing
