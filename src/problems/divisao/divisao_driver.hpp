#pragma once
// The Divisao driver's object: what RunDivisao plays, with read-only access to the containers for checks
// from outside the play loop (fuzzers, tests). The menu knows only RunDivisao.

#include <cstdint>
#include <optional>

#include "pc/attempt_loop.hpp"
#include "pc/pc.hpp"
#include "problems/divisao/containers.hpp"

namespace problemas {

// The driver's locals and its inner steps; lives while RunDivisao runs.
class DivisaoDriver final : private AttemptSteps {
 public:
  explicit DivisaoDriver(Pc& pc) : pc_(pc), containers_(pc) {}

  // Returns solved only when the milk has been split in 24 pours or fewer; or left, from F2.
  ProblemEnd Run();

  const Containers& State() const { return containers_; }
  RulesPage Rules() const override;

 private:
  struct Pour {
    int from;
    int to;
  };

  void ShowPage() override { ShowDivisaoPage(); }
  // Expects a cleared screen; the containers themselves are drawn by the caller.
  void StartAttempt() override;
  MoveResult PlayMove() override;
  Verdict JudgeAttempt() override { return JudgeDivisaoAttempt(); }
  void ShowSolved() override { ShowDivisaoSolved(); }
  PromptPlace AttemptPrompt() const override { return {21, 0}; }

  void ShowDivisaoPage();
  void StartDivisaoAttempt();
  // The two containers of a pour; nothing when the attempt is abandoned at the first question.
  std::optional<Pour> ReadPour();
  Verdict JudgeDivisaoAttempt();
  void ShowDivisaoSolved();

  Pc& pc_;
  Containers containers_;
  std::uint8_t last_key_ = 0;
  Refusal refusal_;
};

}  // namespace problemas
