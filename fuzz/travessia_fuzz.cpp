// Travessia under arbitrary keys: each of the three stands in exactly one place, the boat lies at a bank,
// and the driver returns solved only with everybody on the right bank (F2 and "S" leave it unsolved).

#include "fuzz_support.hpp"
#include "problems/travessia/travessia_driver.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace problemas;
  fuzz::FuzzRun run(data, size);
  TravessiaDriver driver(run.pc);
  const Crossing& crossing = driver.State();
  const auto check = [&] {
    for (int person = 1; person <= 3; ++person) {
      int places = 0;
      for (int place = Crossing::kLeftBank; place <= Crossing::kRightBank; ++place) {
        const char mark = crossing.Places(place)[person];
        fuzz::Require(mark == 'X' || mark == ' ', "a place holds marks or blanks");
        places += mark == 'X';
      }
      fuzz::Require(places == 1, "every person in exactly one place");
    }
    fuzz::Require(crossing.BoatSide() == Crossing::kLeftBank || crossing.BoatSide() == Crossing::kRightBank,
                  "the boat at a bank");
  };
  ProblemEnd end = ProblemEnd::kLeft;
  if (run.Run(check, [&] { end = driver.Run(); }) && end == ProblemEnd::kSolved) {
    check();
    fuzz::Require(crossing.Solved(), "returns solved only with everybody across");
    fuzz::Require(!crossing.Overloaded(), "a solved crossing is not overloaded");
  }
  return 0;
}
