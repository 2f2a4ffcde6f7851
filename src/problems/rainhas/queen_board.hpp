#pragma once
// The Rainhas board of one attempt: 10 x 10 squares that are free, attacked or hold a queen, the count of
// free squares, and the drawing of a square on the board screen.

#include <array>

#include "pc/pc.hpp"

namespace problemas {

// A square's state is stored as the character that names it.
inline constexpr char kFreeSquare = ' ';
inline constexpr char kAttackedSquare = '#';
inline constexpr char kQueenSquare = 'O';

class QueenBoard {
 public:
  static constexpr int kSize = 10;  // rows and columns 1..10

  explicit QueenBoard(Pc& pc);

  // Every square free, FreeCount 100. Draws nothing.
  void Clear();

  // Row 1..10 (top to bottom), column 1..10 (left to right).
  char Square(int row, int column) const;
  // Always the number of free squares on the board.
  int FreeCount() const { return free_count_; }

  // Draws one square from its present state. Square (r, c) covers screen rows 2r - 2 and 2r - 1, columns
  // 4c + 15 to 4c + 18.
  void DrawQueenSquare(int row, int column);
  // Puts a queen on the square (free or attacked) and attacks every free square on its row, column and
  // diagonals. Lines are never blocked. With `draw`, each square that changes is drawn at once, and no
  // other.
  void PlaceQueen(int row, int column, bool draw);
  // Takes the queen off and rebuilds the attacks of the remaining queens from an empty board, silently;
  // then draws only the squares whose state changed.
  void RemoveQueen(int row, int column);

 private:
  using Squares = std::array<std::array<char, kSize>, kSize>;

  static bool OnBoard(int row, int column) { return row >= 1 && row <= kSize && column >= 1 && column <= kSize; }
  static char& At(Squares& squares, int row, int column);
  static char At(const Squares& squares, int row, int column);
  // A free square on the line of the queen just placed becomes attacked.
  void Attack(int row, int column, bool draw);

  Pc& pc_;
  Squares squares_;
  int free_count_ = kSize * kSize;
};

}  // namespace problemas
