#include "program/program_targets.hpp"

namespace problemas {

std::vector<PointerTarget> MenuTargets(std::span<const ProblemEntry> problems, const std::string& solved_marks,
                                       int prompt_row) {
  auto whole_row = [](int row) { return CellArea{row, 0, row, 79}; };
  // From the bottom up: the prompt, a blank line, "0 - abandonar", "6 - Ratoeira", the problems left.
  std::vector<PointerTarget> targets = {{whole_row(prompt_row - 2), "0"}, {whole_row(prompt_row - 3), "6"}};
  int row = prompt_row - 4;
  for (auto entry = problems.rbegin(); entry != problems.rend(); ++entry) {
    if (solved_marks[static_cast<std::size_t>(entry->key - '1')] == 'x') continue;
    targets.push_back({whole_row(row--), std::string(1, entry->key)});
  }
  return targets;
}

}  // namespace problemas
