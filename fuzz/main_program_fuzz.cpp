// The whole program under arbitrary keys: each mark is its digit or "x" (a problem left for the menu
// gets back the mark it had), and a run that ends by itself ends with exit code 0 on a cleared screen.

#include "fuzz_support.hpp"
#include "program/main_program.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace problemas;
  fuzz::FuzzRun run(data, size);
  MainProgram program(run.pc);
  int exit_code = -1;
  const auto marks_valid = [&] {
    const std::string& marks = program.SolvedMarks();
    fuzz::Require(marks.size() == 5, "five marks");
    for (int k = 0; k < 5; ++k) {
      fuzz::Require(marks[k] == 'x' || marks[k] == '1' + k, "each mark its digit or x");
    }
  };
  const bool ended = run.Run(marks_valid, [&] { exit_code = program.Run(); });
  if (ended) {
    fuzz::Require(exit_code == 0, "exit code 0");
    for (int row = 0; row < TextScreen::kRows; ++row) {
      fuzz::Require(run.hw.screen.RowText(row) == std::string(TextScreen::kColumns, ' '), "cleared at the end");
    }
  }
  return 0;
}
