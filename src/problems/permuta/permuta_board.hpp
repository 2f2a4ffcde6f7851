#pragma once
// One Permuta attempt: the two rows of places, the cursor, the held pair and the count of lowerings, with
// the drawing of blocks and the rules that grab, lift, carry and lower a pair. The driver owns one of these
// for as long as it runs.

#include <array>
#include <cassert>
#include <string>
#include <string_view>

#include "pc/attempt_loop.hpp"
#include "pc/pc.hpp"

namespace problemas {

// Two rows of 28 places, indexed as the board reads them: row 1 is the lifted row, row 2 the floor, places
// 0 to 27 from left to right. Each place holds " " (empty), "1".."3" (a small block) or "8"/"9" (one half
// of a big block). Places 0 and 27 never hold a block; they let a rule look two places past either end of
// a pair.
class PlaceRows {
 public:
  static constexpr int kLiftedRow = 1;
  static constexpr int kFloorRow = 2;
  static constexpr int kFirstPlace = 0;
  static constexpr int kLastPlace = 27;
  static constexpr int kPlaceCount = kLastPlace - kFirstPlace + 1;

  char& operator()(int row, int place) { return places_[Index(row)][Slot(place)]; }
  char operator()(int row, int place) const { return places_[Index(row)][Slot(place)]; }

  // A row from exactly 28 characters, and back.
  void SetRow(int row, std::string_view text);
  std::string RowText(int row) const;

 private:
  static std::size_t Index(int row) {
    assert(row >= kLiftedRow && row <= kFloorRow);
    return static_cast<std::size_t>(row - kLiftedRow);
  }
  static std::size_t Slot(int place) {
    assert(place >= kFirstPlace && place <= kLastPlace);
    return static_cast<std::size_t>(place - kFirstPlace);
  }

  std::array<std::array<char, kPlaceCount>, 2> places_{};
};

// The rows every attempt starts from: nothing lifted; "8" on places 2-3, "9" on 4-5, then "1", "2", "3".
inline constexpr std::string_view kStartLiftedRow = "                            ";
inline constexpr std::string_view kStartFloorRow = "  8899123                   ";
static_assert(kStartLiftedRow.size() == PlaceRows::kPlaceCount);
static_assert(kStartFloorRow.size() == PlaceRows::kPlaceCount);

// A solution counts only with this many lowerings or fewer; the attempt is stopped beyond the limit.
inline constexpr int kMostLoweringsForSolution = 9;
inline constexpr int kLoweringLimit = 32;

// Grabs or releases a pair; the other keys are the command keys (pc.hpp).
inline constexpr std::uint8_t kGrabKey = ' ';

// Why a key does nothing to the pair: no pair to grab at the cursor (or, held, none to put down off the
// floor), no room to lower it into, no further to carry it.
enum class PairRefusal { kNone, kNoPair, kNoRoom, kAtEnd };

class PermutaBoard {
 public:
  explicit PermutaBoard(Pc& pc) : pc_(pc) {}

  // The start rows, the cursor on place 2 of the floor, no pair held, no lowerings. Draws nothing.
  void CopyStartRows();
  // Any position to play from: the two rows (28 places each), the cursor (while a pair is held, the
  // pair's middle), whether the pair there is held, and the lowerings made so far. Draws nothing.
  void Arrange(std::string_view lifted, std::string_view floor, int cursor_row, int cursor_place, bool held,
               int lowerings = 0);

  // The digit value of the character at the cursor ("8" gives 8, a blank gives -16).
  int BlockValue() const;

  // Drawing, for the block whose left place is (row, place): outline in blue while no pair is held, solid
  // green while one is. Both leave the foreground light grey.
  void DrawBlock(int row, int place);
  // Blanks the block's rectangle in the current colours; the rows must still hold the block.
  void EraseBlock(int row, int place);
  // The two blocks of the pair around the cursor: places CursorPlace - 1 to CursorPlace + 1 of CursorRow.
  void DrawPair();
  void ErasePair();

  // Acts on one accepted key (kGrabKey or an arrow's command key; command::kAbort is the driver's and
  // does nothing here); true when the held pair is to move in the key's direction, which the caller does
  // with MovePair.
  bool HandlePermutaKey(std::uint8_t key);
  // Grabs or releases the pair at the cursor, only on the floor's places 3..25 and only with the cursor on
  // the half of a big block that touches a small one.
  void ToggleGrab();
  bool CanToggleGrab() const;
  // Why the rules refuse what the key asks of the pair, before it is handled; kNone where they take it.
  PairRefusal RefusePermutaKey(std::uint8_t key) const;
  bool CanLift() const;
  bool CanLower() const;
  bool CanShiftLeft() const;
  bool CanShiftRight() const;
  // One step of the held pair; repaints only the pair, counts a lowering and rewrites the count on row 0.
  // Past the limit it shows the too-many banner and waits: kRetry. Otherwise kGoOn.
  MoveResult MovePair(std::uint8_t key);
  // Small blocks on floor places 20..22, big ones on 23..26, and the last pair released.
  bool PermutaSolved() const;

  // The verdict banner for an attempt with too many lowerings, on screen rows 20 and 21, and the key wait
  // that follows it.
  void ShowTooManyMovesBanner();

  // The state of the attempt, as the operations above leave it.
  const PlaceRows& BlockRows() const { return rows_; }
  int CursorRow() const { return cursor_row_; }      // 1..2
  int CursorPlace() const { return cursor_place_; }  // 0..27; while a pair is held, its middle place
  bool PairHeld() const { return pair_held_; }
  int PairMoveCount() const { return pair_move_count_; }  // lowerings in this attempt, the only counted moves

 private:
  using BlockPainter = void (PermutaBoard::*)(int row, int place);
  void PaintPair(BlockPainter paint);
  void DrawOutlineEdge(int screen_row, int left, std::uint8_t left_corner, std::uint8_t right_corner, int width);
  int BlockWidth(int row, int place) const;
  char FloorAt(int place) const { return rows_(PlaceRows::kFloorRow, place); }

  Pc& pc_;
  PlaceRows rows_;
  int cursor_row_ = PlaceRows::kFloorRow;
  int cursor_place_ = 2;
  bool pair_held_ = false;
  int pair_move_count_ = 0;
};

// What a place holds, judged from its character.
constexpr bool IsBigBlock(char c) { return c > '5'; }
constexpr bool IsSmallBlock(char c) { return c == '1' || c == '2' || c == '3'; }

}  // namespace problemas
