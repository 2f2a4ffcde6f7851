/*
 * Binds each menu key and line to the function that runs its problem, in one constant table that
 * outlives every span handed out.
 */
#include "program/problem_table.hpp"

#include <array>

#include "problems/cavalos/cavalos.hpp"
#include "problems/divisao/divisao.hpp"
#include "problems/permuta/permuta.hpp"
#include "problems/rainhas/rainhas.hpp"
#include "problems/travessia/travessia.hpp"

namespace problemas {

namespace {

// Key '3' sits at index 2, the place its solved mark has too.
constexpr std::array kProblems = {
    ProblemEntry{'1', "  1 - Travessia2", RunTravessia}, ProblemEntry{'2', "  2 - Divisao2", RunDivisao},
    ProblemEntry{'3', "  3 - Cavalos", RunCavalos},      ProblemEntry{'4', "  4 - Rainhas", RunRainhas},
    ProblemEntry{'5', "  5 - Permuta", RunPermuta},
};

}  // namespace

std::span<const ProblemEntry> StandardProblems() { return kProblems; }

}  // namespace problemas
