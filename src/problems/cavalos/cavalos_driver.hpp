#pragma once
// The Cavalos driver's object: what RunCavalos plays, with read-only access to the attempt's board for
// checks from outside the play loop (fuzzers, tests). The menu knows only RunCavalos.

#include <cstdint>

#include "pc/pc.hpp"
#include "problems/cavalos/knight_board.hpp"

namespace problemas {

// One run of the problem: the board of the attempt in play, the prompts, the verdicts and the retry loop.
// Nothing of it outlives the return to the menu.
class CavalosDriver {
 public:
  explicit CavalosDriver(Pc& pc) : pc_(pc), attempt_(pc) {}

  // Returns only when the knights have been swapped in 16 moves or fewer.
  void Run();

  const KnightAttempt& State() const { return attempt_; }

 private:
  void ShowCavalosPage();
  void StartCavalosAttempt();
  // Writes the prompt and reads keys until a digit comes, writing the prompt again for every other key.
  // ESC means the same as "0": giving up the attempt.
  template <typename WritePrompt>
  int ReadCell(WritePrompt write_prompt);
  void ReadKnightMove();
  void JudgeCavalosAttempt();
  void ShowCavalosSolved();

  Pc& pc_;
  KnightAttempt attempt_;
  std::uint8_t last_key_ = 0;
};

}  // namespace problemas
