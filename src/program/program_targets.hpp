#pragma once
// What a click or a tap types on the program's own screens: the opening page's prompts and the menu.

#include <span>
#include <string>
#include <vector>

#include "pc/pages.hpp"
#include "platform/pointer.hpp"
#include "program/problem_table.hpp"

namespace problemas {

// The opening page's "(S/N) " prompts ("(Y/N) " in English) take YesNoPromptTargets (pc/pages.hpp), which
// offer the answer letters of the run's language.

// The menu as it stands, its "QUE QUERES? " prompt on `prompt_row`: each line shown types its digit, the
// lines of solved problems being gone.
std::vector<PointerTarget> MenuTargets(std::span<const ProblemEntry> problems, const std::string& solved_marks,
                                       int prompt_row);

}  // namespace problemas
