#pragma once
// The keys that read the screen again to a player who hears it. They never reach the game: every front end
// takes them before its key stream. Alt+Shift with L (ler: the whole screen), J (o jogo: the board) and U
// (the last utterance).

#include <optional>

namespace problemas {

enum class Reread { kScreen, kBoard, kLastUtterance };

// The re-reading for the letter pressed with Alt+Shift, in either case; none for any other.
constexpr std::optional<Reread> RereadOfLetter(char32_t letter) {
  switch (letter) {
    case U'L':
    case U'l': return Reread::kScreen;
    case U'J':
    case U'j': return Reread::kBoard;
    case U'U':
    case U'u': return Reread::kLastUtterance;
    default: return std::nullopt;
  }
}

}  // namespace problemas
