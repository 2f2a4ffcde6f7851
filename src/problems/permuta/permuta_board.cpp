#include "problems/permuta/permuta_board.hpp"

#include <cstdint>

#include "pc/pages.hpp"
#include "problems/permuta/permuta_targets.hpp"

namespace problemas {

namespace {

constexpr std::uint8_t kTopLeft = 218;      // ┌
constexpr std::uint8_t kHorizontal = 196;   // ─
constexpr std::uint8_t kTopRight = 191;     // ┐
constexpr std::uint8_t kVertical = 179;     // │
constexpr std::uint8_t kBottomLeft = 192;   // └
constexpr std::uint8_t kBottomRight = 217;  // ┘
constexpr std::uint8_t kSolid = 219;        // █

constexpr int kOutlineColour = colour::kBlue;  // a block at rest
constexpr int kHeldColour = colour::kGreen;    // the held pair
constexpr int kRestingColour = colour::kLightGrey;

constexpr int kBlockHeight = 4;

// Place k of row R covers screen columns 2k + 12 and 2k + 13 and screen rows 4R + 5 to 4R + 8: the lifted
// row on screen rows 9-12, the floor on 13-16.
constexpr int TopScreenRow(int row) { return 4 * row + 5; }
constexpr int LeftScreenColumn(int place) { return 2 * place + 12; }

// Without a pair the cursor travels the floor between these places.
constexpr int kLeftmostGrabPlace = 3;
constexpr int kRightmostGrabPlace = 25;
// A lifted pair's middle place stays between these, so its three places stay within 1..26.
constexpr int kLeftmostCarryPlace = 2;
constexpr int kRightmostCarryPlace = 25;

constexpr int kFirstSmallGoal = 20;
constexpr int kLastSmallGoal = 22;
constexpr int kLastBigGoal = 26;

// On screen rows 20 and 21, under the floor.
constexpr Banner kTooManyLowerings{
    20, 14,
    // TRANSLATORS: row 20, column 14, width 37: the words centred between the frame of signs, under the floor.
    Translatable("###**=- DEMASIADOS MOVIMENTOS -=**###"),
    // TRANSLATORS: row 21, column 14, width 37: the words end where the line above them ends.
    Translatable("                      tenta novamente")};

}  // namespace

// ---- The rows of places ----

void PlaceRows::SetRow(int row, std::string_view text) {
  assert(text.size() == kPlaceCount);
  for (int place = kFirstPlace; place <= kLastPlace; ++place) (*this)(row, place) = text[place - kFirstPlace];
}

std::string PlaceRows::RowText(int row) const {
  std::string text;
  for (int place = kFirstPlace; place <= kLastPlace; ++place) text += (*this)(row, place);
  return text;
}

void PermutaBoard::CopyStartRows() { Arrange(kStartLiftedRow, kStartFloorRow, PlaceRows::kFloorRow, 2, false); }

void PermutaBoard::Arrange(std::string_view lifted, std::string_view floor, int cursor_row, int cursor_place, bool held,
                           int lowerings) {
  rows_.SetRow(PlaceRows::kLiftedRow, lifted);
  rows_.SetRow(PlaceRows::kFloorRow, floor);
  cursor_row_ = cursor_row;
  cursor_place_ = cursor_place;
  pair_held_ = held;
  pair_move_count_ = lowerings;
}

int PermutaBoard::BlockValue() const { return rows_(cursor_row_, cursor_place_) - '0'; }

// ---- How a block looks on the screen ----

int PermutaBoard::BlockWidth(int row, int place) const { return IsBigBlock(rows_(row, place)) ? 4 : 2; }

void PermutaBoard::DrawOutlineEdge(int screen_row, int left, std::uint8_t left_corner, std::uint8_t right_corner,
                                   int width) {
  pc_.PutCharAt(screen_row, left, left_corner);
  for (int i = 2; i < width; ++i) pc_.WriteGlyph(kHorizontal);
  pc_.WriteGlyph(right_corner);
}

void PermutaBoard::DrawBlock(int row, int place) {
  const int width = BlockWidth(row, place);
  const int top = TopScreenRow(row);
  const int left = LeftScreenColumn(place);
  const int right = left + width - 1;
  if (pair_held_) {
    pc_.SetColour(kHeldColour);
    for (int screen_row = top; screen_row < top + kBlockHeight; ++screen_row) {
      pc_.MoveTo(screen_row, left);
      for (int i = 0; i < width; ++i) pc_.WriteGlyph(kSolid);
    }
  } else {
    // The inside of a big outline is never written, so an outline drawn over blanks stays hollow.
    pc_.SetColour(kOutlineColour);
    for (int screen_row = top + 1; screen_row <= top + 2; ++screen_row) {
      pc_.PutCharAt(screen_row, left, kVertical);
      pc_.PutCharAt(screen_row, right, kVertical);
    }
    DrawOutlineEdge(top, left, kTopLeft, kTopRight, width);
    DrawOutlineEdge(top + kBlockHeight - 1, left, kBottomLeft, kBottomRight, width);
  }
  pc_.SetColour(kRestingColour);
}

void PermutaBoard::EraseBlock(int row, int place) {
  const int width = BlockWidth(row, place);
  const int top = TopScreenRow(row);
  for (int screen_row = top; screen_row < top + kBlockHeight; ++screen_row) {
    pc_.MoveTo(screen_row, LeftScreenColumn(place));
    pc_.Spaces(width);
  }
}

void PermutaBoard::PaintPair(BlockPainter paint) {
  const int middle = cursor_place_;
  (this->*paint)(cursor_row_, middle - 1);
  // Big-small: the big block starts one place left of the middle and the small one stands right of it.
  // Small-big: the big block starts on the middle place.
  (this->*paint)(cursor_row_, IsBigBlock(rows_(cursor_row_, middle - 1)) ? middle + 1 : middle);
}

void PermutaBoard::DrawPair() { PaintPair(&PermutaBoard::DrawBlock); }

void PermutaBoard::ErasePair() { PaintPair(&PermutaBoard::EraseBlock); }

// ---- What a player may do with a pair, and when the problem is solved ----

bool PermutaBoard::HandlePermutaKey(std::uint8_t key) {
  switch (key) {
    case command::kAbort: return false;
    case kGrabKey: ToggleGrab(); return false;
    case command::kUp: return pair_held_ && CanLift();
    case command::kDown: return pair_held_ && CanLower();
    case command::kLeft:
      if (pair_held_) return CanShiftLeft();
      if (cursor_place_ > kLeftmostGrabPlace) --cursor_place_;
      return false;
    case command::kRight:
      if (pair_held_) return CanShiftRight();
      if (cursor_place_ < kRightmostGrabPlace) ++cursor_place_;
      return false;
    default: assert(false && "the key reader accepts no other key"); return false;
  }
}

bool PermutaBoard::CanToggleGrab() const {
  // Only the half of a big block that touches a small block forms a pair; a release is held to the same
  // places, so a pair comes to rest only on the floor with its middle on 3..25.
  if (cursor_row_ != PlaceRows::kFloorRow) return false;
  if (cursor_place_ < kLeftmostGrabPlace || cursor_place_ > kRightmostGrabPlace) return false;
  if (BlockValue() <= 5) return false;
  const bool small_on_left = IsSmallBlock(rows_(cursor_row_, cursor_place_ - 1));
  const bool small_on_right = IsSmallBlock(rows_(cursor_row_, cursor_place_ + 1));
  return small_on_left || small_on_right;
}

PairRefusal PermutaBoard::RefusePermutaKey(std::uint8_t key) const {
  switch (key) {
    case kGrabKey: return CanToggleGrab() ? PairRefusal::kNone : PairRefusal::kNoPair;
    case command::kDown: return pair_held_ && !CanLower() ? PairRefusal::kNoRoom : PairRefusal::kNone;
    case command::kLeft: return pair_held_ && !CanShiftLeft() ? PairRefusal::kAtEnd : PairRefusal::kNone;
    case command::kRight: return pair_held_ && !CanShiftRight() ? PairRefusal::kAtEnd : PairRefusal::kNone;
    default: return PairRefusal::kNone;
  }
}

void PermutaBoard::ToggleGrab() {
  if (!CanToggleGrab()) return;
  // A grab paints the solid look straight over the outlines; a release must blank the solid blocks first.
  if (pair_held_) ErasePair();
  pair_held_ = !pair_held_;
  DrawPair();
}

bool PermutaBoard::CanLift() const { return cursor_row_ == PlaceRows::kFloorRow; }

bool PermutaBoard::CanLower() const {
  if (cursor_row_ != PlaceRows::kLiftedRow) return false;
  const int c = cursor_place_;
  const bool room = FloorAt(c - 1) == ' ' && FloorAt(c) == ' ' && FloorAt(c + 1) == ' ';
  // A pair is only put down against a block already on the floor.
  const bool touches = FloorAt(c - 2) != ' ' || FloorAt(c + 2) != ' ';
  return room && touches;
}

bool PermutaBoard::CanShiftLeft() const {
  return cursor_row_ == PlaceRows::kLiftedRow && cursor_place_ > kLeftmostCarryPlace;
}

bool PermutaBoard::CanShiftRight() const {
  return cursor_row_ == PlaceRows::kLiftedRow && cursor_place_ < kRightmostCarryPlace;
}

MoveResult PermutaBoard::MovePair(std::uint8_t key) {
  assert(pair_held_);
  ErasePair();
  std::array<char, 3> pair{};
  for (int i = 0; i < 3; ++i) {
    char& place = rows_(cursor_row_, cursor_place_ - 1 + i);
    pair[static_cast<std::size_t>(i)] = place;
    place = ' ';
  }
  switch (key) {
    case command::kUp: --cursor_row_; break;
    case command::kDown: ++cursor_row_; break;
    case command::kLeft: --cursor_place_; break;
    case command::kRight: ++cursor_place_; break;
    default: assert(false && "a pair moves only up, down, left or right");
  }
  for (int i = 0; i < 3; ++i) rows_(cursor_row_, cursor_place_ - 1 + i) = pair[static_cast<std::size_t>(i)];
  DrawPair();
  if (key == command::kDown) ++pair_move_count_;
  WriteMoveCounter(pc_, 0, 0, pair_move_count_);
  if (pair_move_count_ > kLoweringLimit) {
    ShowTooManyMovesBanner();
    return MoveResult::kRetry;
  }
  return MoveResult::kGoOn;
}

bool PermutaBoard::PermutaSolved() const {
  if (pair_held_) return false;
  for (int place = kFirstSmallGoal; place <= kLastSmallGoal; ++place) {
    if (!IsSmallBlock(FloorAt(place))) return false;
  }
  for (int place = kLastSmallGoal + 1; place <= kLastBigGoal; ++place) {
    if (!IsBigBlock(FloorAt(place))) return false;
  }
  return true;
}

void PermutaBoard::ShowTooManyMovesBanner() {
  WriteBanner(pc_, kTooManyLowerings);
  WaitKeyAfterBanner(pc_, kTooManyLowerings, PermutaTargets(*this));
}

}  // namespace problemas
