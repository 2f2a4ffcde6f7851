#pragma once
// The Divisao driver's object: what RunDivisao plays, with read-only access to the containers for checks
// from outside the play loop (fuzzers, tests). The menu knows only RunDivisao.

#include <cstdint>

#include "pc/pc.hpp"
#include "problems/divisao/containers.hpp"

namespace problemas {

// The driver's locals and its inner steps; lives while RunDivisao runs.
class DivisaoDriver {
 public:
  explicit DivisaoDriver(Pc& pc) : pc_(pc), containers_(pc) {}

  // Returns only when the milk has been split in 24 pours or fewer.
  void Run();

  const Containers& State() const { return containers_; }

 private:
  void ShowDivisaoPage();
  // Expects a cleared screen; the containers themselves are drawn by the caller.
  void StartDivisaoAttempt();
  void ReadPour();
  void JudgeDivisaoAttempt();
  void ShowDivisaoSolved();

  Pc& pc_;
  Containers containers_;
  std::uint8_t last_key_ = 0;
};

}  // namespace problemas
