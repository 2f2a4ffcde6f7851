#pragma once
// What the terminal's description says it can do, read before the terminal is taken over.

#include <string>

namespace problemas {

// Whether standard input and output are a terminal whose type is known and that places the cursor, clears
// and has a size. False, with one line saying what is missing and what to do. Writes nothing to the
// terminal and leaves its settings alone.
bool TerminalCanShowScreen(std::string& error);

// "this terminal (TERM=...) <problem>; <what to do>": the one form of every refusal.
std::string TerminalRefusal(const std::string& problem);

}  // namespace problemas
