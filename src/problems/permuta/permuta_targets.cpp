#include "problems/permuta/permuta_targets.hpp"

#include <cstdlib>
#include <optional>
#include <string>

#include "pc/click_targets.hpp"

namespace problemas {

namespace {

// As the blocks are drawn: place k covers the 0-based screen columns 2k + 12 and 2k + 13; the lifted row
// and the floor together cover screen rows 9 to 16.
constexpr int kTopRow = 9;
constexpr int kBottomRow = 16;
constexpr int PlaceOfColumn(int column) { return (column - 12) / 2; }
constexpr int FirstColumn(int place) { return 2 * place + 12; }

// As the rules have them: a pair rests with its middle on these floor places, and is carried with it on
// 2..25 in the lifted row.
constexpr int kLeftmostGrabPlace = 3;
constexpr int kRightmostGrabPlace = 25;

std::string Steps(int from, int to) {
  return Repeated(to < from ? kLeftKeyBytes : kRightKeyBytes, std::abs(to - from));
}

// The cursor place that grabs the pair of the block on `place`, picked on its left or right half.
std::optional<int> GrabPlace(const PlaceRows& rows, int place, bool right_half) {
  auto floor = [&](int p) { return rows(PlaceRows::kFloorRow, p); };
  const char block = floor(place);
  std::optional<int> with_left;
  std::optional<int> with_right;
  if (IsBigBlock(block)) {
    // The two big blocks have different digits, so the half on the left is where the digit begins.
    const int left_half = floor(place - 1) == block ? place - 1 : place;
    if (IsSmallBlock(floor(left_half - 1))) with_left = left_half;
    if (IsSmallBlock(floor(left_half + 2))) with_right = left_half + 1;
    right_half = place == left_half + 1;
  } else if (IsSmallBlock(block)) {
    if (IsBigBlock(floor(place - 1))) with_left = place - 1;
    if (IsBigBlock(floor(place + 1))) with_right = place + 1;
  }
  std::optional<int> grab =
      with_left && with_right ? (right_half ? with_right : with_left) : (with_left ? with_left : with_right);
  if (grab && (*grab < kLeftmostGrabPlace || *grab > kRightmostGrabPlace)) return std::nullopt;
  return grab;
}

// The keys that put the held pair down with its middle on floor place `place` and release it.
std::string PutDownKeys(const PermutaBoard& board, int place) {
  if (place < kLeftmostGrabPlace || place > kRightmostGrabPlace) return "";
  const bool on_floor = board.CursorRow == PlaceRows::kFloorRow;
  if (on_floor && place == board.CursorPlace) return " ";
  // The floor as it will be under the lifted pair.
  PlaceRows rows = board.BlockRows;
  if (on_floor) {
    for (int p = board.CursorPlace - 1; p <= board.CursorPlace + 1; ++p) rows(PlaceRows::kFloorRow, p) = ' ';
  }
  auto floor = [&](int p) { return rows(PlaceRows::kFloorRow, p); };
  const bool room = floor(place - 1) == ' ' && floor(place) == ' ' && floor(place + 1) == ' ';
  const bool touches = floor(place - 2) != ' ' || floor(place + 2) != ' ';
  if (!room || !touches) return "";
  std::string keys = on_floor ? kUpKeyBytes : "";
  keys += Steps(board.CursorPlace, place) + kDownKeyBytes;
  if (board.PairMoveCount + 1 <= kLoweringLimit) keys += " ";
  return keys;
}

}  // namespace

std::vector<PointerTarget> PermutaTargets(const PermutaBoard& board) {
  std::vector<PointerTarget> targets;
  for (int column = FirstColumn(PlaceRows::kFirstPlace + 1); column < FirstColumn(PlaceRows::kLastPlace); ++column) {
    const int place = PlaceOfColumn(column);
    std::string keys;
    if (board.PairHeld) {
      keys = PutDownKeys(board, place);
    } else if (const std::optional<int> grab = GrabPlace(board.BlockRows, place, column % 2 == 1)) {
      keys = Steps(board.CursorPlace, *grab) + " ";
    }
    if (keys.empty()) continue;
    // Neighbouring columns that type the same keys make one target.
    if (!targets.empty() && targets.back().keys == keys && targets.back().area.right_column == column - 1) {
      ++targets.back().area.right_column;
    } else {
      targets.push_back({{kTopRow, column, kBottomRow, column}, keys});
    }
  }
  AddHelpBarTargets(targets, kPermutaHelpBar,
                    {{"\x11", kLeftKeyBytes},
                     {"\x10", kRightKeyBytes},
                     {"\x1e", kUpKeyBytes},
                     {"\x1f", kDownKeyBytes},
                     {"SPACE - AGARRAR/LARGAR", " "},
                     {"ESC - ABORTAR", kEscapeKeyBytes}});
  return targets;
}

}  // namespace problemas
