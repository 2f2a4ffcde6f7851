#include "problems/permuta/permuta_targets.hpp"

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "pc/click_targets.hpp"
#include "platform/translation.hpp"

namespace problemas {

namespace {

// As the blocks are drawn: place k covers the screen columns 2k + 12 and 2k + 13; the lifted row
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
  const bool on_floor = board.CursorRow() == PlaceRows::kFloorRow;
  if (on_floor && place == board.CursorPlace()) return " ";
  // The floor as it will be under the lifted pair.
  PlaceRows rows = board.BlockRows();
  if (on_floor) {
    for (int p = board.CursorPlace() - 1; p <= board.CursorPlace() + 1; ++p) rows(PlaceRows::kFloorRow, p) = ' ';
  }
  auto floor = [&](int p) { return rows(PlaceRows::kFloorRow, p); };
  const bool room = floor(place - 1) == ' ' && floor(place) == ' ' && floor(place + 1) == ' ';
  const bool touches = floor(place - 2) != ' ' || floor(place + 2) != ' ';
  if (!room || !touches) return "";
  std::string keys = on_floor ? kUpKeyBytes : "";
  keys += Steps(board.CursorPlace(), place) + kDownKeyBytes;
  if (board.PairMoveCount() + 1 <= kLoweringLimit) keys += " ";
  return keys;
}

std::string BlockName(char block) {
  const std::string digit(1, block);
  return Fill(IsBigBlock(block) ? TranslateSpoken("bloco grande {1}") : TranslateSpoken("bloco pequeno {1}"), {digit});
}

std::string_view RowName(int row) {
  return row == PlaceRows::kLiftedRow ? TranslateSpoken("no ar") : TranslateSpoken("no chão");
}

// A block's place: its row and its first place, the place's last word its number, as the narration groups
// the board's parts by what they hold.
std::string BlockPlace(int row, int place) {
  // TRANSLATORS: {1} is the row ("no ar", "no chão"), {2} the place's number, which must come last.
  return Fill(TranslateSpoken("{1} no lugar {2}"), {RowName(row), std::to_string(place)});
}

// "bloco grande 9 e bloco pequeno 1".
std::string BothBlocks(const std::string& first, const std::string& second) {
  return Fill(TranslateSpoken("{1} e {2}"), {first, second});
}

// What the cursor is on and its place, or the pair it holds and where: "seleccionado bloco grande 9, no chão
// no lugar 5",
// "agarrados bloco grande 9 e bloco pequeno 1, no ar nos lugares 5 a 7". A carry step changes only this.
std::string SelectionStatus(const PermutaBoard& board) {
  const int row = board.CursorRow();
  const int place = board.CursorPlace();
  if (!board.PairHeld()) {
    const char block = board.BlockRows()(row, place);
    // TRANSLATORS: the selected place holds nothing; {1} is its number, {2} its row ("no ar", "no chão").
    if (block == ' ') return Fill(TranslateSpoken("lugar {1} {2}, vazio"), {std::to_string(place), RowName(row)});
    // The cursor's own place, which a step from one half of a big block to the other changes.
    // TRANSLATORS: {1} is the selected block ("bloco grande 9"), {2} where it is ("no chão no lugar 5").
    return Fill(TranslateSpoken("seleccionado {1}, {2}"), {BlockName(block), BlockPlace(row, place)});
  }
  std::string held;
  for (int p = place - 1; p <= place + 1; ++p) {
    const char block = board.BlockRows()(row, p);
    if (block == ' ' || (p > place - 1 && board.BlockRows()(row, p - 1) == block)) continue;
    held = held.empty() ? BlockName(block) : BothBlocks(held, BlockName(block));
  }
  // TRANSLATORS: the pair held: {1} its blocks ("bloco grande 9 e bloco pequeno 1"), {2} its row ("no ar",
  // "no chão"), {3} to {4} the places it covers.
  return Fill(TranslateSpoken("agarrados {1}, {2} nos lugares {3} a {4}"),
              {held, RowName(row), std::to_string(place - 1), std::to_string(place + 1)});
}

}  // namespace

std::vector<PointerTarget> PermutaTargets(const PermutaBoard& board) {
  std::vector<PointerTarget> targets;
  for (int column = FirstColumn(PlaceRows::kFirstPlace + 1); column < FirstColumn(PlaceRows::kLastPlace); ++column) {
    const int place = PlaceOfColumn(column);
    std::string keys;
    if (board.PairHeld()) {
      keys = PutDownKeys(board, place);
    } else if (const std::optional<int> grab = GrabPlace(board.BlockRows(), place, column % 2 == 1)) {
      keys = Steps(board.CursorPlace(), *grab) + " ";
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
                     // TRANSLATORS: a key's name on the help bar; its translation stands in the bar's.
                     {Translatable("SPACE - AGARRAR/LARGAR"), " "},
                     // TRANSLATORS: a key's name on the help bar; its translation stands in the bar's.
                     {Translatable("ESC - ABORTAR"), kEscapeKeyBytes}});
  // The blocks, named after the click targets so that a click finds those first and types the same.
  std::vector<PointerTarget> blocks;
  for (int row : {PlaceRows::kLiftedRow, PlaceRows::kFloorRow}) {
    const int top = row == PlaceRows::kLiftedRow ? kTopRow : kTopRow + 4;
    for (int place = PlaceRows::kFirstPlace; place <= PlaceRows::kLastPlace;) {
      const char block = board.BlockRows()(row, place);
      if (block == ' ') {
        ++place;
        continue;
      }
      const int width = IsBigBlock(block) ? 2 : 1;
      const CellArea area{top, FirstColumn(place), top + 3, FirstColumn(place + width) - 1};
      std::string name = BlockPlace(row, place) + ", " + BlockName(block);
      if (row == board.CursorRow() && place + width - 1 >= board.CursorPlace() - (board.PairHeld() ? 1 : 0) &&
          place <= board.CursorPlace() + (board.PairHeld() ? 1 : 0)) {
        name += ", " + std::string(board.PairHeld() ? TranslateSpoken("agarrado") : TranslateSpoken("seleccionado"));
      }
      blocks.push_back({area, std::string(KeysForClick(targets, area.top_row, area.left_column)), std::move(name),
                        TargetRole::kBoard});
      place += width;
    }
  }
  targets.insert(targets.end(), blocks.begin(), blocks.end());
  // Over the selected place, or the held pair's three: a re-reading that names the blocks there skips it.
  const int top = board.CursorRow() == PlaceRows::kLiftedRow ? kTopRow : kTopRow + 4;
  const int first = board.PairHeld() ? board.CursorPlace() - 1 : board.CursorPlace();
  const int last = board.PairHeld() ? board.CursorPlace() + 1 : board.CursorPlace();
  targets.push_back(
      {{top, FirstColumn(first), top + 3, FirstColumn(last + 1) - 1}, "", SelectionStatus(board), TargetRole::kStatus});
  return targets;
}

std::string PermutaRefusalPhrase(PairRefusal refusal) {
  switch (refusal) {
    case PairRefusal::kNone: break;
    case PairRefusal::kNoPair: return std::string(TranslateSpoken("aqui não há par"));
    case PairRefusal::kNoRoom: return std::string(TranslateSpoken("sem lugar para descer"));
    case PairRefusal::kAtEnd: return std::string(TranslateSpoken("o par não vai mais longe"));
  }
  return {};
}

}  // namespace problemas
