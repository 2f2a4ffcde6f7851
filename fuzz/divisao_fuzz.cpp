// Divisao under arbitrary keys: every level within its container, 20 units in all, and the driver returns
// solved only with the milk split in 24 pours or fewer (F2 and "S" leave it unsolved).

#include "fuzz_support.hpp"
#include "problems/divisao/divisao_driver.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace problemas;
  fuzz::FuzzRun run(data, size);
  DivisaoDriver driver(run.pc);
  const Containers& containers = driver.State();
  bool filled = false;  // the first instruction page comes before any milk
  const auto check = [&] {
    filled = filled || containers.ContainerCapacity(1) != 0;
    int milk = 0;
    for (int k = 1; k <= 3; ++k) {
      if (filled) {
        fuzz::Require(containers.ContainerCapacity(k) == (k == 1 ? 7 : k == 2 ? 13 : 19), "capacities 7, 13, 19");
      }
      fuzz::Require(containers.ContainerLevel(k) >= 0, "no level below empty");
      fuzz::Require(containers.ContainerLevel(k) <= containers.ContainerCapacity(k), "no level above full");
      milk += containers.ContainerLevel(k);
    }
    fuzz::Require(milk == (filled ? 20 : 0), "20 units of milk");
    fuzz::Require(containers.PourCount() >= 0 && containers.PourCount() <= Containers::kCredit + 1,
                  "pours within the credit");
  };
  ProblemEnd end = ProblemEnd::kLeft;
  if (run.Run(check, [&] { end = driver.Run(); }) && end == ProblemEnd::kSolved) {
    check();
    fuzz::Require(containers.MilkSplit(), "returns only with the milk split");
    fuzz::Require(containers.PourCount() <= Containers::kMostAccepted, "returns only within 24 pours");
  }
  return 0;
}
