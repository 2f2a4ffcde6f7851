#pragma once
// The Rainhas driver's object: what RunRainhas plays, with read-only access to the board, the queen count
// and the selection for checks from outside the play loop (fuzzers, tests). The menu knows only RunRainhas.

#include <cstdint>

#include "pc/pc.hpp"
#include "problems/rainhas/queen_board.hpp"

namespace problemas {

// One run of the problem, from the menu's call until the board is solved. Every attempt starts afresh
// from the instruction page; nothing of an attempt outlives it.
class RainhasDriver {
 public:
  explicit RainhasDriver(Pc& pc) : pc_(pc), queen_board_(pc) {}

  // Returns only when five queens dominate the board.
  void Run();

  const QueenBoard& State() const { return queen_board_; }
  int QueenCount() const { return queen_count_; }
  int SelectedRow() const { return selected_row_; }
  int SelectedCol() const { return selected_col_; }
  bool RainhasRetry() const { return rainhas_retry_; }

 private:
  void ShowRainhasPage();
  void StartRainhasAttempt();
  // The blinking text cursor on the third character of the square's bottom line is the only mark of the
  // selection.
  void ReadQueenKey();
  void ApplyQueenKey();
  // With five queens or fewer an attempt ends either solved or abandoned by ESC, and neither gets this
  // banner: an abandoned attempt goes straight back to the page.
  void JudgeRainhasAttempt();
  void ShowRainhasSolved();

  Pc& pc_;
  QueenBoard queen_board_;
  int queen_count_ = 0;  // changed only by the Space key: +1 per placement, -1 per removal
  int selected_row_ = 1;
  int selected_col_ = 1;
  bool rainhas_retry_ = false;  // set by ESC or 0
  std::uint8_t last_key_ = 0;
};

}  // namespace problemas
