/*
 * Runs the rules and the picture of a keypad-numbered knight-swapping board. SetUpKnights fills
 * the board, the jump table and the count, and has to come before anything that draws or judges.
 * RefuseKnightMove only reads that state; DoKnightMove trusts its answer, changes the board first
 * and then redraws from it, so screen and state agree. Screen positions come from CellTopRow and
 * CellLeftColumn, which must match the frame's layout.
 */
#include "problems/cavalos/knight_board.hpp"

#include "pc/pages.hpp"
#include "problems/cavalos/cavalos_targets.hpp"

namespace problemas {

namespace {

// The frame's 13 lines from row 3 down, each set in by three blanks: 26 columns of code 178 around 3 x 3
// cells of 6 by 3, each cell number in the bottom-left corner of its cell.
constexpr std::string_view kBorderLine = "▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓"_cp437;
constexpr std::string_view kInsideLine = "▓▓      ▓▓      ▓▓      ▓▓"_cp437;
constexpr std::array<std::string_view, 13> kFrameLines = {
    kBorderLine, kInsideLine, kInsideLine, "▓▓7     ▓▓8     ▓▓9     ▓▓"_cp437,
    kBorderLine, kInsideLine, kInsideLine, "▓▓4     ▓▓5     ▓▓6     ▓▓"_cp437,
    kBorderLine, kInsideLine, kInsideLine, "▓▓1     ▓▓2     ▓▓3     ▓▓"_cp437,
    kBorderLine,
};

// The knights' figures, top row first; the lower knight is the upper one upside down.
constexpr std::array<std::string_view, 3> kUpperKnightFigure = {"\\\\\\///", " \\\\// ", "  \\/  "};
// Each row is six characters once unescaped, the cell's full width, so a knight paints over the
// cell number.
constexpr std::array<std::string_view, 3> kLowerKnightFigure = {"  /\\  ", " //\\\\ ", "///\\\\\\"};
constexpr int kUpperKnightColour = colour::kRed;
constexpr int kLowerKnightColour = colour::kBlue;
constexpr int kRestingColour = colour::kLightGrey;

constexpr Banner kTooManyKnightMoves{18, 0, kTooManyMovesLine, kTryAgainLine};

}  // namespace

// Cell 7 gives row 12 - 4 * 2 = 4, just under the frame's top border on row 3; cell 3 gives row 12
// and column 8 * 2 + 5 = 21.
int CellTopRow(int k) { return 12 - 4 * ((k - 1) / 3); }
int CellLeftColumn(int k) { return 8 * ((k - 1) % 3) + 5; }

void KnightAttempt::SetUpKnights(std::string_view cells) {
  assert(cells.size() == 9);
  for (int cell = 1; cell <= 9; ++cell) {
    const auto at = static_cast<std::size_t>(cell - 1);
    targets_[cell] = {kKnightTargetTable[2 * at], kKnightTargetTable[2 * at + 1]};
    board_[cell] = cells[at];
  }
  move_count_ = 0;
}

void KnightAttempt::DrawKnightBoard() {
  pc_.MoveTo(3, 0);
  for (std::string_view line : kFrameLines) {
    pc_.Spaces(3);
    pc_.Write(line);
    pc_.NewLines(1);
  }
  // The other cells keep the blanks and numbers of the frame, which suits the default start.
  for (int k : {1, 3, 7, 9}) DrawKnightCell(k);
  DrawHelpBar(pc_, kCavalosHelpBar);
}

void KnightAttempt::DrawKnightCell(int k) {
  const int top = CellTopRow(k);
  const int left = CellLeftColumn(k);
  const char content = board_[k];
  if (content == kEmptyCell) {
    pc_.MoveTo(top, left);
    pc_.Spaces(6);
    pc_.MoveTo(top + 1, left);
    pc_.Spaces(6);
    pc_.MoveTo(top + 2, left);
    // Puts back the number that a knight's bottom row covered.
    pc_.WriteNumber(k);
    pc_.Spaces(5);
    return;
  }
  const bool upper = content == kUpperKnight;
  const auto& figure = upper ? kUpperKnightFigure : kLowerKnightFigure;
  pc_.SetColour(upper ? kUpperKnightColour : kLowerKnightColour);
  for (int row = 0; row < 3; ++row) {
    pc_.MoveTo(top + row, left);
    pc_.Write(figure[static_cast<std::size_t>(row)]);
  }
  pc_.SetColour(kRestingColour);
}

KnightRefusal KnightAttempt::RefuseKnightMove(int from, int to) const {
  const char to_digit = static_cast<char>('0' + to);
  // Cell 7 holds "26", so only 2 and 6 match; the centre's dashes equal no digit.
  const bool knights_move = targets_[from][0] == to_digit || targets_[from][1] == to_digit;
  // An empty start cell is reported before a wrong jump, so leaving the centre gives kNoKnight.
  if (board_[from] == kEmptyCell) return KnightRefusal::kNoKnight;
  if (!knights_move) return KnightRefusal::kNoJump;
  if (board_[to] != kEmptyCell) return KnightRefusal::kTaken;
  return KnightRefusal::kNone;
}

MoveResult KnightAttempt::DoKnightMove(int from, int to) {
  board_[to] = board_[from];
  board_[from] = kEmptyCell;
  DrawKnightCell(from);
  DrawKnightCell(to);
  ++move_count_;
  WriteKnightMoveCount();
  // The limit comes after the move is made and shown, so the counter already reads 21 under the message.
  if (move_count_ > kKnightMoveLimit) {
    ShowTooManyKnightMoves();
    return MoveResult::kRetry;
  }
  // A swap in 17 to 20 moves also finishes here; the driver's verdict then turns it down.
  return KnightsSwapped() ? MoveResult::kFinished : MoveResult::kGoOn;
}

bool KnightAttempt::KnightsSwapped() const {
  for (int cell = 1; cell <= 9; ++cell) {
    if (board_[cell] != kKnightGoal[static_cast<std::size_t>(cell - 1)]) return false;
  }
  return true;
}

void KnightAttempt::WriteKnightMoveCount() { WriteMoveCounter(pc_, 6, 40, move_count_); }

void KnightAttempt::ShowTooManyKnightMoves() {
  WriteBanner(pc_, kTooManyKnightMoves);
  WaitKeyAfterBanner(pc_, kTooManyKnightMoves, CavalosTargets(board_));
}

}  // namespace problemas
