#include "problems/cavalos/cavalos.hpp"

#include <cstdint>

#include "problems/cavalos/cavalos_driver.hpp"
#include "problems/cavalos/cavalos_targets.hpp"

namespace problemas {

namespace {

constexpr std::uint8_t kEscapeKey = 27;

}  // namespace

void CavalosDriver::RunCavalos() {
  CavalosRetry = true;
  while (CavalosRetry) {
    ShowCavalosPage();
    pc_.ClearScreen();
    StartCavalosAttempt();
    DrawKnightBoard();
    do {
      ReadKnightMove();
      CheckKnightMove(KnightFrom, KnightTo);
      if (KnightMoveValid) DoKnightMove();
    } while (!KnightsSwapped() && !CavalosRetry);
    if (!CavalosRetry) JudgeCavalosAttempt();
  }
  ShowCavalosSolved();
}

void CavalosDriver::ShowCavalosPage() {
  pc_.SetBackground(0);
  pc_.ClearScreen();
  pc_.MoveTo(23, 0);
  pc_.SetColour(2);
  pc_.TypeLine("     > CAVALOS #");
  pc_.NewLines(2);
  pc_.SetColour(7);
  pc_.TypeLine("     > Troca as posicoes entre os cavalos de cima e os cavalos de baixo. #");
  pc_.NewLines(1);
  pc_.SetColour(7);
  pc_.TypeLine("     > Swap the horses. #");
  pc_.NewLines(2);
  pc_.SetColour(2);
  pc_.TypeText("PRIME UMA TECLA #");
  pc_.WaitKey();
}

void CavalosDriver::StartCavalosAttempt() {
  CavalosRetry = false;
  SetUpKnights();
  pc_.MoveTo(5, 40);
  pc_.Write("movimentos minimos: ");
  pc_.WriteNumber(kKnightFewestMoves);
  WriteKnightMoveCount();
}

template <typename WritePrompt>
int CavalosDriver::ReadCell(WritePrompt write_prompt) {
  do {
    write_prompt();
    last_key_ = pc_.ReadCommandKey(CavalosTargets());
    if (last_key_ == kEscapeKey) last_key_ = '0';
  } while (last_key_ < '0' || last_key_ > '9');
  return last_key_ - '0';
}

void CavalosDriver::ReadKnightMove() {
  pc_.MoveTo(13, 40);
  pc_.Spaces(28);
  KnightFrom = ReadCell([this] {
    pc_.MoveTo(13, 40);
    pc_.Write("MOVER DE...  [1..9]   ");
  });
  if (KnightFrom == 0) CavalosRetry = true;
  if (!CavalosRetry) {
    // The brackets name where a knight on that cell could go, whether or not a knight stands there.
    KnightTo = ReadCell([this] {
      pc_.MoveTo(13, 40);
      pc_.Write("DE ");
      pc_.WriteNumber(KnightFrom);
      pc_.Write(" PARA...  [");
      pc_.WriteGlyph(static_cast<std::uint8_t>(KnightTargets[KnightFrom][0]));
      pc_.Write(",");
      pc_.WriteGlyph(static_cast<std::uint8_t>(KnightTargets[KnightFrom][1]));
      pc_.Write("]     ");
    });
    if (KnightTo == 0) CavalosRetry = true;
  }
  // Cell 1 to itself is no knight's move, so an abandoned attempt moves nothing.
  if (CavalosRetry) {
    KnightFrom = 1;
    KnightTo = 1;
  }
}

void CavalosDriver::JudgeCavalosAttempt() {
  if (KnightMoveCount > kKnightFewestMoves) {
    CavalosRetry = true;
    ShowTooManyKnightMoves();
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
  CavalosDriver driver(pc);
  driver.RunCavalos();
}

}  // namespace problemas
