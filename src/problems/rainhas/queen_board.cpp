/*
 * Keeps the square states and the free count in step, and repaints squares as they change. Placing
 * a queen goes through Attack, which touches free squares alone, so overlapping lines are counted
 * once. Removal can't simply undo those marks, because a square doesn't record how many queens
 * attack it; the position is rebuilt from the queens that remain.
 */
#include "problems/rainhas/queen_board.hpp"

#include <cassert>
#include <string_view>

namespace problemas {

namespace {

// The four diagonal rays, in the order in which a placement walks them.
constexpr std::array<std::array<int, 2>, 4> kDiagonals = {{{+1, +1}, {-1, +1}, {-1, -1}, {+1, -1}}};

}  // namespace

QueenBoard::QueenBoard(Pc& pc) : pc_(pc) { Clear(); }

void QueenBoard::Clear() {
  for (auto& row : squares_) row.fill(kFreeSquare);
  free_count_ = kSize * kSize;
}

// Rows and columns count from 1 and the arrays from 0, so (10, 10) is stored at [9][9].
char& QueenBoard::At(Squares& squares, int row, int column) {
  assert(OnBoard(row, column));
  return squares[row - 1][column - 1];
}

char QueenBoard::At(const Squares& squares, int row, int column) {
  assert(OnBoard(row, column));
  return squares[row - 1][column - 1];
}

char QueenBoard::Square(int row, int column) const { return At(squares_, row, column); }

void QueenBoard::DrawQueenSquare(int row, int column) {
  const bool even = (row + column) % 2 == 0;
  std::string_view top;
  std::string_view bottom;
  int colour = -1;  // a free even square keeps the colour in force: only its black background shows
  switch (At(squares_, row, column)) {
    case kQueenSquare:
      colour = colour::kRed;
      top = "┌──┐"_cp437;
      bottom = "└──┘"_cp437;
      break;
    case kAttackedSquare:
      colour = colour::kBlue;
      top = bottom = even ? "▒▒▒▒"_cp437 : "▓▓▓▓"_cp437;
      break;
    default:
      if (!even) colour = colour::kGreen;
      top = bottom = even ? "    " : "::::";
      break;
  }
  if (colour >= 0) pc_.SetColour(colour);
  pc_.MoveTo(2 * row - 2, 4 * column + 15);
  pc_.Write(top);
  pc_.MoveTo(2 * row - 1, 4 * column + 15);
  pc_.Write(bottom);
  if (colour >= 0) pc_.SetColour(colour::kLightGrey);
}

void QueenBoard::Attack(int row, int column, bool draw) {
  char& square = At(squares_, row, column);
  if (square != kFreeSquare) return;
  square = kAttackedSquare;
  --free_count_;
  if (draw) DrawQueenSquare(row, column);
}

// The queen is stored before the lines are walked, so Attack skips her own square. An attacked
// square has already left the free count. On an empty board, a queen on (1, 1) takes 1 + 9 + 9 + 9
// = 28 squares and leaves 72 free.
void QueenBoard::PlaceQueen(int row, int column, bool draw) {
  char& square = At(squares_, row, column);
  if (square == kFreeSquare) --free_count_;
  square = kQueenSquare;
  if (draw) DrawQueenSquare(row, column);
  for (int i = 1; i <= kSize; ++i) Attack(i, column, draw);
  for (int j = 1; j <= kSize; ++j) Attack(row, j, draw);
  for (const auto& [row_step, column_step] : kDiagonals) {
    for (int i = row + row_step, j = column + column_step; OnBoard(i, j); i += row_step, j += column_step) {
      Attack(i, j, draw);
    }
  }
}

void QueenBoard::RemoveQueen(int row, int column) {
  At(squares_, row, column) = kFreeSquare;
  DrawQueenSquare(row, column);
  // The snapshot already shows the removed queen's square as free, so the last loop redraws it if
  // another queen still attacks it.
  const Squares before = squares_;
  Clear();
  for (int i = 1; i <= kSize; ++i) {
    for (int j = 1; j <= kSize; ++j) {
      if (At(before, i, j) == kQueenSquare) PlaceQueen(i, j, false);
    }
  }
  for (int i = 1; i <= kSize; ++i) {
    for (int j = 1; j <= kSize; ++j) {
      if (At(squares_, i, j) != At(before, i, j)) DrawQueenSquare(i, j);
    }
  }
}

}  // namespace problemas
