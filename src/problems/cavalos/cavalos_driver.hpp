#pragma once
// The Cavalos driver's object: what RunCavalos plays, with read-only access to the attempt's board for
// checks from outside the play loop (fuzzers, tests). The menu knows only RunCavalos.

#include <cstdint>
#include <optional>

#include "pc/attempt_loop.hpp"
#include "pc/pc.hpp"
#include "problems/cavalos/knight_board.hpp"

namespace problemas {

// One run of the problem: the board of the attempt in play, the prompts and the verdicts. Nothing of it
// outlives the return to the menu.
class CavalosDriver final : private AttemptSteps {
 public:
  explicit CavalosDriver(Pc& pc) : pc_(pc), attempt_(pc) {}

  // Returns solved only when the knights have been swapped in 16 moves or fewer; or left, from F2.
  ProblemEnd Run();

  const KnightAttempt& State() const { return attempt_; }
  RulesPage Rules() const override;

 private:
  struct KnightMove {
    int from;
    int to;
  };

  void ShowPage() override { ShowCavalosPage(); }
  void StartAttempt() override;
  MoveResult PlayMove() override;
  Verdict JudgeAttempt() override { return JudgeCavalosAttempt(); }
  void ShowSolved() override { ShowCavalosSolved(); }
  PromptPlace AttemptPrompt() const override { return {13, 40}; }

  void ShowCavalosPage();
  void StartCavalosAttempt();
  // Writes the prompt and reads keys until a digit comes, writing the prompt again for every other key.
  // ESC means the same as "0": giving up the attempt.
  template <typename WritePrompt>
  int ReadCell(WritePrompt write_prompt);
  // The two cells of a move; nothing when the attempt is abandoned at either question.
  std::optional<KnightMove> ReadKnightMove();
  Verdict JudgeCavalosAttempt();
  void ShowCavalosSolved();

  Pc& pc_;
  KnightAttempt attempt_;
  std::uint8_t last_key_ = 0;
  Refusal refusal_;
};

}  // namespace problemas
