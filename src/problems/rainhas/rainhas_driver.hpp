#pragma once
// The Rainhas driver's object: what RunRainhas plays, with read-only access to the board, the queen count
// and the selection for checks from outside the play loop (fuzzers, tests). The menu knows only RunRainhas.

#include <cstdint>

#include "pc/attempt_loop.hpp"
#include "pc/pc.hpp"
#include "problems/rainhas/queen_board.hpp"

namespace problemas {

// One run of the problem, from the menu's call until the board is solved. Every attempt starts afresh
// from the instruction page; nothing of an attempt outlives it.
class RainhasDriver final : private AttemptSteps {
 public:
  // The least number of queens that dominates the board, and the only number that solves it; the
  // original's screens never tell it.
  static constexpr int kQueensNeeded = 5;

  explicit RainhasDriver(Pc& pc) : pc_(pc), queen_board_(pc) {}

  // Returns solved only when five queens dominate the board; or left, from F2.
  ProblemEnd Run();

  const QueenBoard& State() const { return queen_board_; }
  int QueenCount() const { return queen_count_; }
  int SelectedRow() const { return selected_row_; }
  int SelectedCol() const { return selected_col_; }
  RulesPage Rules() const override;

 private:
  void ShowPage() override { ShowRainhasPage(); }
  void StartAttempt() override { StartRainhasAttempt(); }
  MoveResult PlayMove() override;
  Verdict JudgeAttempt() override { return JudgeRainhasAttempt(); }
  void ShowSolved() override { ShowRainhasSolved(); }
  // Under the board, where the banners stand: the blinking cursor on the board is the selection, not a
  // prompt.
  PromptPlace AttemptPrompt() const override { return {21, 19}; }

  void ShowRainhasPage();
  void StartRainhasAttempt();
  // The blinking text cursor on the third character of the square's bottom line is the only mark of the
  // selection.
  std::uint8_t ReadQueenKey();
  // Acts on an accepted key and rewrites the counters; true when the key abandons the attempt.
  bool ApplyQueenKey(std::uint8_t key);
  // Six queens or more get this banner, abandoned or not; an attempt with five or fewer ends either
  // solved or abandoned by ESC, which goes straight back to the page.
  Verdict JudgeRainhasAttempt();
  void ShowRainhasSolved();

  Pc& pc_;
  QueenBoard queen_board_;
  int queen_count_ = 0;  // changed only by the Space key: +1 per placement, -1 per removal
  int selected_row_ = 1;
  int selected_col_ = 1;
};

}  // namespace problemas
