#pragma once
// Permuta's shortest solution, and pair moves typed as a player types them: what the Permuta tests and
// the whole game's play share.

#include <array>

#include "platform/headless/headless_pc.hpp"

namespace problemas::testing {

// The floor place where a pair is grabbed and the place where it is lowered.
struct PairMove {
  int grab_place;
  int lowered_place;
};

// The shortest solution: nine lowerings.
inline constexpr std::array<PairMove, 9> kNineLoweringSolution = {{
    {5, 10},
    {9, 5},
    {3, 13},
    {6, 16},
    {12, 19},
    {15, 22},
    {19, 25},
    {23, 19},
    {18, 23},
}};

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
