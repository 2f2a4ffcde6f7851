// Cavalos under arbitrary keys: once the knights are set up the board holds two "v", two "^" and five
// empty cells, and the driver returns solved only with the knights swapped in 16 moves or fewer (F2 and
// "S" leave it unsolved).

#include "fuzz_support.hpp"
#include "problems/cavalos/cavalos_driver.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace problemas;
  fuzz::FuzzRun run(data, size);
  CavalosDriver driver(run.pc);
  const KnightAttempt& attempt = driver.State();
  bool set_up = false;  // the first instruction page comes before the knights
  const auto check = [&] {
    int upper = 0, lower = 0, empty = 0, unset = 0;
    for (int cell = 1; cell <= 9; ++cell) {
      const char c = attempt.KnightBoard()[cell];
      upper += c == kUpperKnight;
      lower += c == kLowerKnight;
      empty += c == kEmptyCell;
      unset += c == '\0';
    }
    set_up = set_up || unset == 0;
    if (!set_up) {
      fuzz::Require(unset == 9, "the board untouched before the first attempt");
      return;
    }
    fuzz::Require(upper == 2 && lower == 2 && empty == 5, "two v, two ^ and five empty cells");
    fuzz::Require(attempt.KnightMoveCount() >= 0 && attempt.KnightMoveCount() <= kKnightMoveLimit + 1,
                  "moves within the limit");
  };
  ProblemEnd end = ProblemEnd::kLeft;
  if (run.Run(check, [&] { end = driver.Run(); }) && end == ProblemEnd::kSolved) {
    check();
    fuzz::Require(attempt.KnightsSwapped(), "returns only with the knights swapped");
    fuzz::Require(attempt.KnightMoveCount() <= kKnightFewestMoves, "returns only within 16 moves");
  }
  return 0;
}
