#include "problems/cavalos/cavalos.hpp"

#include <cstdint>

#include "problems/cavalos/cavalos_driver.hpp"

namespace problemas {

void CavalosDriver::Run() {
  attempt_.CavalosRetry = true;
  while (attempt_.CavalosRetry) {
    ShowCavalosPage();
    pc_.ClearScreen();
    StartCavalosAttempt();
    attempt_.DrawKnightBoard();
    do {
      ReadKnightMove();
      attempt_.CheckKnightMove(attempt_.KnightFrom, attempt_.KnightTo);
      if (attempt_.KnightMoveValid) attempt_.DoKnightMove(attempt_.KnightFrom, attempt_.KnightTo);
    } while (!attempt_.KnightsSwapped() && !attempt_.CavalosRetry);
    if (!attempt_.CavalosRetry) JudgeCavalosAttempt();
  }
  ShowCavalosSolved();
}

void CavalosDriver::ShowCavalosPage() {
  pc_.SetBackground(colour::kBlack);
  pc_.ClearScreen();
  pc_.MoveTo(23, 0);
  pc_.SetColour(colour::kGreen);
  pc_.TypeLine("     > CAVALOS #");
  pc_.NewLines(2);
  pc_.SetColour(colour::kLightGrey);
  pc_.TypeLine("     > Troca as posicoes entre os cavalos de cima e os cavalos de baixo. #");
  pc_.NewLines(1);
  pc_.SetColour(colour::kLightGrey);
  pc_.TypeLine("     > Swap the horses. #");
  pc_.NewLines(2);
  pc_.SetColour(colour::kGreen);
  pc_.TypeText("PRIME UMA TECLA #");
  pc_.WaitKey();
}

void CavalosDriver::StartCavalosAttempt() {
  attempt_.CavalosRetry = false;
  attempt_.SetUpKnights();
  pc_.MoveTo(5, 40);
  pc_.Write("movimentos minimos: ");
  pc_.WriteNumber(kKnightFewestMoves);
  attempt_.WriteKnightMoveCount();
}

template <typename WritePrompt>
int CavalosDriver::ReadCell(WritePrompt write_prompt) {
  do {
    write_prompt();
    last_key_ = FoldCommandKey(pc_.ReadCommandKey());
  } while (last_key_ < '0' || last_key_ > '9');
  return last_key_ - '0';
}

void CavalosDriver::ReadKnightMove() {
  pc_.MoveTo(13, 40);
  pc_.Spaces(28);
  attempt_.KnightFrom = ReadCell([this] {
    pc_.MoveTo(13, 40);
    pc_.Write("MOVER DE...  [1..9]   ");
  });
  if (attempt_.KnightFrom == 0) attempt_.CavalosRetry = true;
  if (!attempt_.CavalosRetry) {
    // The brackets name where a knight on that cell could go, whether or not a knight stands there.
    attempt_.KnightTo = ReadCell([this] {
      pc_.MoveTo(13, 40);
      pc_.Write("DE ");
      pc_.WriteNumber(attempt_.KnightFrom);
      pc_.Write(" PARA...  [");
      pc_.WriteGlyph(static_cast<std::uint8_t>(attempt_.KnightTargets[attempt_.KnightFrom][0]));
      pc_.Write(",");
      pc_.WriteGlyph(static_cast<std::uint8_t>(attempt_.KnightTargets[attempt_.KnightFrom][1]));
      pc_.Write("]     ");
    });
    if (attempt_.KnightTo == 0) attempt_.CavalosRetry = true;
  }
  // Cell 1 to itself is no knight's move, so an abandoned attempt moves nothing.
  if (attempt_.CavalosRetry) {
    attempt_.KnightFrom = 1;
    attempt_.KnightTo = 1;
  }
}

void CavalosDriver::JudgeCavalosAttempt() {
  if (attempt_.KnightMoveCount > kKnightFewestMoves) {
    attempt_.CavalosRetry = true;
    attempt_.ShowTooManyKnightMoves();
  }
}

void CavalosDriver::ShowCavalosSolved() {
  pc_.MoveTo(18, 0);
  pc_.Write("              #######*****===-- PARABENS! --===*****#######");
  pc_.NewLines(1);
  pc_.Spaces(31);
  pc_.NewLines(1);
  pc_.Fanfare();
  pc_.WaitKey();
}

void RunCavalos(Pc& pc) {
  CavalosDriver(pc).Run();
}

}  // namespace problemas
