#pragma once
// The Cavalos board: four knights on a 3 x 3 board numbered like a numeric keypad (7 8 9 / 4 5 6 / 1 2 3),
// the knight's moves between its cells, its drawing, and the move with its counter and limit.

#include <array>
#include <cassert>
#include <string_view>

#include "pc/attempt_loop.hpp"
#include "pc/pc.hpp"
#include "pc/range_array.hpp"

namespace problemas {

// Indexed by cell 1..9, so that the code reads with the numbers the player types.
template <typename T>
using KnightCells = RangeArray<T, 1, 9>;

// What a cell holds: an upper knight (points down), a lower knight (points up), or nothing.
inline constexpr char kUpperKnight = 'v';
inline constexpr char kLowerKnight = '^';
inline constexpr char kEmptyCell = ' ';

// Cells 1 to 9 at the start of an attempt and at the goal: the knights of the top and bottom rows swapped.
inline constexpr std::string_view kKnightStart = "^ ^   v v";
inline constexpr std::string_view kKnightGoal = "v v   ^ ^";
// The two cells a knight reaches from each of the cells 1..9, two digits per cell. The centre reaches
// nothing on a 3 x 3 board; its "--" matches no cell number.
inline constexpr std::string_view kKnightTargetTable = "68794839--17261324";

// The fewest moves that swap the knights, and the most a solution may use.
inline constexpr int kKnightFewestMoves = 16;
// The attempt ends as soon as the count goes past this.
inline constexpr int kKnightMoveLimit = 20;

// The state of one Cavalos attempt and the operations on it. The Cavalos driver holds one and adds the
// prompts, the verdicts and the retry loop.
// 0-based screen row and column of the top-left corner of cell k's inside, as the board is drawn: the
// keypad's order, 7 8 9 at the top.
int CellTopRow(int k);
int CellLeftColumn(int k);

// Why a move is refused: no knight on the cell it starts from, no knight's jump to where it goes, or a
// knight there already.
enum class KnightRefusal { kNone, kNoKnight, kNoJump, kTaken };

class KnightAttempt {
 public:
  explicit KnightAttempt(Pc& pc) : pc_(pc) {}

  // Fresh values for an attempt: the target table, the knights as `cells` (1 to 9) place them, in their
  // corners unless told otherwise, no moves made.
  void SetUpKnights(std::string_view cells = kKnightStart);
  // The frame with the cell numbers, the four knights where they start, and the help bar. Leaves green on
  // black in force.
  void DrawKnightBoard();
  // The inside of cell k as the board holds it. A knight leaves light grey in force; an empty cell is
  // written in the colour in force.
  void DrawKnightCell(int k);
  // Whether from -> to is a knight's move from a cell with a knight onto an empty one.
  bool CheckKnightMove(int from, int to) const { return RefuseKnightMove(from, to) == KnightRefusal::kNone; }
  // Why the rules refuse from -> to, the first reason that holds; kNone where they take it.
  KnightRefusal RefuseKnightMove(int from, int to) const;
  // Makes the move from -> to (already checked), redraws both cells, counts it and rewrites the counter.
  // Past the move limit it shows the limit message and waits: kRetry, even with the knights swapped.
  // Otherwise kFinished once the knights are swapped, else kGoOn.
  MoveResult DoKnightMove(int from, int to);
  bool KnightsSwapped() const;

  const KnightCells<char>& KnightBoard() const { return board_; }
  // The two cells a knight's move reaches from cell k, as digits ("--" for none).
  const std::array<char, 2>& KnightTargets(int k) const { return targets_[k]; }
  int KnightMoveCount() const { return move_count_; }

  // The counter line at column 40, row 6; the first write of an attempt comes from the driver.
  void WriteKnightMoveCount();
  // The two-line banner at rows 18 and 19 of a failed attempt, then a key.
  void ShowTooManyKnightMoves();

 private:
  Pc& pc_;
  KnightCells<char> board_;
  KnightCells<std::array<char, 2>> targets_;
  int move_count_ = 0;
};

}  // namespace problemas
