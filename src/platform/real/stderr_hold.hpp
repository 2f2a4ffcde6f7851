#pragma once
// Keeps standard error off the screen while the terminal shows the game: what is written to it waits in a
// temporary file and comes out once the terminal is restored.

#include <cstdint>

namespace problemas {

class StderrHold {
 public:
  StderrHold();
  ~StderrHold() { Release(); }
  StderrHold(const StderrHold&) = delete;
  StderrHold& operator=(const StderrHold&) = delete;

  // What was written so far (a sound library's search for a card) is dropped, never shown.
  void DiscardSoFar();
  // Standard error back where it was, with what was held since DiscardSoFar written to it.
  void Release();
  // The same from a signal handler: only async-signal-safe calls.
  static void ReleaseFromSignal();
};

}  // namespace problemas
