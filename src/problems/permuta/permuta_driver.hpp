#pragma once
// The Permuta driver's object: what RunPermuta plays, with read-only access to the board for checks from
// outside the play loop (fuzzers, tests). The menu knows only RunPermuta.

#include <cstdint>

#include "pc/attempt_loop.hpp"
#include "pc/pc.hpp"
#include "problems/permuta/permuta_board.hpp"

namespace problemas {

// The driver's state lives here for as long as the problem runs.
class PermutaDriver final : private AttemptSteps {
 public:
  explicit PermutaDriver(Pc& pc) : pc_(pc), board_(pc) {}

  // Returns solved only when the blocks have been swapped with 9 lowerings or fewer; or left, from F2.
  ProblemEnd Run();

  const PermutaBoard& State() const { return board_; }
  RulesPage Rules() const override;

 private:
  void ShowPage() override { ShowPermutaPage(); }
  void StartAttempt() override { StartPermutaAttempt(); }
  MoveResult PlayMove() override;
  Verdict JudgeAttempt() override { return JudgePermutaAttempt(); }
  void ShowSolved() override { ShowPermutaSolved(); }
  // Under the floor, where the banners stand: the cursor on the board is the selection, not a prompt.
  PromptPlace AttemptPrompt() const override { return {20, 14}; }

  void ShowPermutaPage();
  void StartPermutaAttempt();
  // The next accepted key: abort, grab or an arrow.
  std::uint8_t ReadPermutaKey();
  Verdict JudgePermutaAttempt();
  void ShowPermutaSolved();

  Pc& pc_;
  PermutaBoard board_;
  Refusal refusal_;
};

}  // namespace problemas
