#pragma once
// The Permuta driver's object: what RunPermuta plays, with read-only access to the board for checks from
// outside the play loop (fuzzers, tests). The menu knows only RunPermuta.

#include "pc/pc.hpp"
#include "problems/permuta/permuta_board.hpp"

namespace problemas {

// The driver's state lives here for as long as the problem runs.
class PermutaDriver {
 public:
  explicit PermutaDriver(Pc& pc) : pc_(pc), board_(pc) {}

  // Returns only when the blocks have been swapped with 9 lowerings or fewer.
  void Run();

  const PermutaBoard& State() const { return board_; }

 private:
  void ShowPermutaPage();
  void StartPermutaAttempt();
  void ReadPermutaKey();
  void JudgePermutaAttempt();
  void ShowPermutaSolved();

  Pc& pc_;
  PermutaBoard board_;
  std::uint8_t last_key_ = command::kAbort;  // the last accepted key: abort, grab or an arrow
};

}  // namespace problemas
