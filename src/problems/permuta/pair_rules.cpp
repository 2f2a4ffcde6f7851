// What a player may do with a pair of blocks, and when the problem is solved.

#include "problems/permuta/permuta_board.hpp"

namespace problemas {

namespace {

// Without a pair the cursor travels the floor between these places.
constexpr int kLeftmostGrabPlace = 3;
constexpr int kRightmostGrabPlace = 25;
// A lifted pair's middle place stays between these, so its three places stay within 1..26.
constexpr int kLeftmostCarryPlace = 2;
constexpr int kRightmostCarryPlace = 25;

constexpr int kFirstSmallGoal = 20;
constexpr int kLastSmallGoal = 22;
constexpr int kLastBigGoal = 26;

}  // namespace

bool PermutaBoard::HandlePermutaKey(std::uint8_t key) {
  switch (key) {
    case command::kAbort:
      PermutaRetry = true;
      return false;
    case kGrabKey:
      ToggleGrab();
      return false;
    case command::kUp:
      return PairHeld && CanLift();
    case command::kDown:
      return PairHeld && CanLower();
    case command::kLeft:
      if (PairHeld) return CanShiftLeft();
      if (CursorPlace > kLeftmostGrabPlace) --CursorPlace;
      return false;
    case command::kRight:
      if (PairHeld) return CanShiftRight();
      if (CursorPlace < kRightmostGrabPlace) ++CursorPlace;
      return false;
    default:
      assert(false && "the key reader accepts no other key");
      return false;
  }
}

void PermutaBoard::ToggleGrab() {
  // Only the half of a big block that touches a small block forms a pair; a release is held to the same
  // places, so a pair comes to rest only on the floor with its middle on 3..25.
  if (CursorRow != PlaceRows::kFloorRow) return;
  if (CursorPlace < kLeftmostGrabPlace || CursorPlace > kRightmostGrabPlace) return;
  if (BlockValue() <= 5) return;
  const bool small_on_left = IsSmallBlock(BlockRows(CursorRow, CursorPlace - 1));
  const bool small_on_right = IsSmallBlock(BlockRows(CursorRow, CursorPlace + 1));
  if (!small_on_left && !small_on_right) return;
  // A grab paints the solid look straight over the outlines; a release must blank the solid blocks first.
  if (PairHeld) ErasePair();
  PairHeld = !PairHeld;
  DrawPair();
}

bool PermutaBoard::CanLift() const { return CursorRow == PlaceRows::kFloorRow; }

bool PermutaBoard::CanLower() const {
  if (CursorRow != PlaceRows::kLiftedRow) return false;
  const int c = CursorPlace;
  const bool room = FloorAt(c - 1) == ' ' && FloorAt(c) == ' ' && FloorAt(c + 1) == ' ';
  // A pair is only put down against a block already on the floor.
  const bool touches = FloorAt(c - 2) != ' ' || FloorAt(c + 2) != ' ';
  return room && touches;
}

bool PermutaBoard::CanShiftLeft() const {
  return CursorRow == PlaceRows::kLiftedRow && CursorPlace > kLeftmostCarryPlace;
}

bool PermutaBoard::CanShiftRight() const {
  return CursorRow == PlaceRows::kLiftedRow && CursorPlace < kRightmostCarryPlace;
}

void PermutaBoard::MovePair(std::uint8_t key) {
  assert(PairHeld);
  ErasePair();
  std::array<char, 3> pair{};
  for (int i = 0; i < 3; ++i) {
    char& place = BlockRows(CursorRow, CursorPlace - 1 + i);
    pair[static_cast<std::size_t>(i)] = place;
    place = ' ';
  }
  switch (key) {
    case command::kUp: --CursorRow; break;
    case command::kDown: ++CursorRow; break;
    case command::kLeft: --CursorPlace; break;
    case command::kRight: ++CursorPlace; break;
    default: assert(false && "a pair moves only up, down, left or right");
  }
  for (int i = 0; i < 3; ++i) BlockRows(CursorRow, CursorPlace - 1 + i) = pair[static_cast<std::size_t>(i)];
  DrawPair();
  if (key == command::kDown) ++PairMoveCount;
  pc_.MoveTo(0, 0);
  pc_.Write("movimento  actual : ");
  pc_.WriteNumber(PairMoveCount);
  if (PairMoveCount > kLoweringLimit) {
    ShowTooManyMovesBanner();
    pc_.WaitKey();
    PermutaRetry = true;
  }
}

bool PermutaBoard::PermutaSolved() const {
  if (PairHeld) return false;
  for (int place = kFirstSmallGoal; place <= kLastSmallGoal; ++place) {
    if (!IsSmallBlock(FloorAt(place))) return false;
  }
  for (int place = kLastSmallGoal + 1; place <= kLastBigGoal; ++place) {
    if (!IsBigBlock(FloorAt(place))) return false;
  }
  return true;
}

void PermutaBoard::ShowTooManyMovesBanner() {
  pc_.MoveTo(20, 14);
  pc_.Write("###**=- DEMASIADOS MOVIMENTOS -=**###");
  pc_.MoveTo(21, 14);
  pc_.Write("                      tenta novamente");
}

}  // namespace problemas
