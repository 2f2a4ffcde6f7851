#include "program/problem_table.hpp"

#include <array>

#include "platform/translation.hpp"
#include "problems/cavalos/cavalos.hpp"
#include "problems/divisao/divisao.hpp"
#include "problems/permuta/permuta.hpp"
#include "problems/rainhas/rainhas.hpp"
#include "problems/travessia/travessia.hpp"

namespace problemas {

namespace {

// The problems' names stay as they are in every language: their pages are titled by them.
constexpr std::array kProblems = {
    // TRANSLATORS: a menu line from column 0, width 40; its digit and name stay, a gloss may follow.
    ProblemEntry{'1', Translatable("  1 - Travessia2"), RunTravessia},
    // TRANSLATORS: a menu line from column 0, width 40; its digit and name stay, a gloss may follow.
    ProblemEntry{'2', Translatable("  2 - Divisao2"), RunDivisao},
    // TRANSLATORS: a menu line from column 0, width 40; its digit and name stay, a gloss may follow.
    ProblemEntry{'3', Translatable("  3 - Cavalos"), RunCavalos},
    // TRANSLATORS: a menu line from column 0, width 40; its digit and name stay, a gloss may follow.
    ProblemEntry{'4', Translatable("  4 - Rainhas"), RunRainhas},
    // TRANSLATORS: a menu line from column 0, width 40; its digit and name stay, a gloss may follow.
    ProblemEntry{'5', Translatable("  5 - Permuta"), RunPermuta},
};

}  // namespace

std::span<const ProblemEntry> StandardProblems() { return kProblems; }

}  // namespace problemas
