#pragma once
// The Travessia driver's object: what RunTravessia plays, with read-only access to the crossing for
// checks from outside the play loop (fuzzers, tests). The menu knows only RunTravessia.

#include <cstdint>
#include <string_view>

#include "pc/attempt_loop.hpp"
#include "pc/pc.hpp"
#include "problems/travessia/crossing.hpp"

namespace problemas {

class TravessiaDriver final : private AttemptSteps {
 public:
  explicit TravessiaDriver(Pc& pc) : pc_(pc), crossing_(pc) {}

  // Returns solved once everybody stands on the right bank (an overloaded boat starts it all again), or
  // left, from F2.
  ProblemEnd Run();

  const Crossing& State() const { return crossing_; }
  RulesPage Rules() const override;

 private:
  void ShowPage() override { ShowTravessiaPage(); }
  // Everybody back on the left bank, the scene, and the empty boat's first glide to them.
  void StartAttempt() override;
  // One turn, the verdict on an overloaded boat, and the crossing.
  MoveResult PlayMove() override;
  // The success message, the fanfare, a key, and the empty boat's glide back.
  void ShowSolved() override;
  PromptPlace AttemptPrompt() const override;

  void ShowTravessiaPage();
  void LoadBoat();
  void AskPrompt(std::string_view prompt);
  // The prompts' and the verdicts' row blanked.
  void WipeMessageRow();

  Pc& pc_;
  Crossing crossing_;
  std::uint8_t key_ = '1';     // the last key of the loading turn
  bool just_crossed_ = false;  // until the read after a crossing, which tells it
  int stepped_out_ = 0;        // who left the boat, until the read after it, which tells it; 0: nobody
  Refusal refusal_;
};

}  // namespace problemas
