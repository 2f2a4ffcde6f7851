#pragma once
// The five problems as the menu knows them: a key, a menu line and a driver. The menu knows nothing else of
// a problem.

#include <span>
#include <string_view>

#include "pc/attempt_loop.hpp"
#include "pc/pc.hpp"

namespace problemas {

// Returns kSolved only when its problem is solved, kLeft when the player went back to the menu.
using ProblemDriver = ProblemEnd (*)(Pc&);
using TitleDriver = void (*)(Pc&);

struct ProblemEntry {
  char key;               // "1".."5", also the entry's place in SolvedMarks
  std::string_view line;  // as the menu writes it, translated where it is written
  ProblemDriver driver;
};

// The five problems in menu order.
std::span<const ProblemEntry> StandardProblems();

}  // namespace problemas
