#include "problems/divisao/divisao.hpp"

#include <cstdint>

#include "problems/divisao/divisao_driver.hpp"

namespace problemas {

void DivisaoDriver::Run() {
  containers_.DivisaoRetry = true;
  while (containers_.DivisaoRetry) {
    ShowDivisaoPage();
    pc_.ClearScreen();
    StartDivisaoAttempt();
    for (int k = 1; k <= 3; ++k) containers_.DrawContainer(k);
    do {
      ReadPour();
      containers_.CheckPour();
      if (containers_.PourValid) containers_.DoPour();
    } while (!containers_.MilkSplit() && !containers_.DivisaoRetry);
    if (!containers_.DivisaoRetry) JudgeDivisaoAttempt();
  }
  ShowDivisaoSolved();
}

void DivisaoDriver::ShowDivisaoPage() {
  pc_.SetBackground(colour::kBlack);
  pc_.ClearScreen();
  pc_.MoveTo(23, 0);
  pc_.SetColour(colour::kGreen);
  pc_.TypeLine("     > DIVISAO #");
  pc_.NewLines(2);
  pc_.SetColour(colour::kLightGrey);
  pc_.TypeLine("     > Divide o leite em duas partes iguais. #");
  pc_.NewLines(2);
  pc_.SetColour(colour::kLightGrey);
  pc_.TypeLine("     > Split the milk in two equal parts. #");
  pc_.NewLines(2);
  pc_.SetColour(colour::kGreen);
  pc_.TypeText("PRIME UMA TECLA #");
  pc_.WaitKey();
}

void DivisaoDriver::StartDivisaoAttempt() {
  containers_.DivisaoRetry = false;
  containers_.FillContainers();
  pc_.SetColour(colour::kBlue);
  for (int k = 1; k <= 3; ++k) {
    pc_.MoveTo(Containers::kBottomRow, Containers::LeftWallColumn(k));
    pc_.WriteGlyph(192);  // "└"
    for (int i = 0; i < Containers::kUnitWidth - 2; ++i) pc_.WriteGlyph(196);  // "─"
    pc_.WriteGlyph(217);  // "┘"
  }
  pc_.SetColour(colour::kLightGrey);
  containers_.PourCount = 0;
  pc_.MoveTo(0, 0);
  pc_.Write("movimentos minimos: ");
  pc_.WriteNumber(Containers::kLeastPours);
  containers_.WriteCounter();
  pc_.SetColour(colour::kGreen);
  pc_.SetBackground(colour::kBlue);
  pc_.MoveTo(23, 0);
  pc_.Spaces(80);
  pc_.MoveTo(23, 0);
  pc_.Write("   1,2,3 - MOVER    ESC - ABORTAR");
  pc_.SetBackground(colour::kBlack);
}

// Only the first prompt can abandon the attempt; at the second a container must be named, and naming
// the source again is how a choice is taken back (containers_.CheckPour refuses it).
void DivisaoDriver::ReadPour() {
  do {
    pc_.MoveTo(21, 1);
    pc_.Write("MOVER DO RECIPIENTE NUMERO...");
    last_key_ = FoldCommandKey(pc_.ReadCommandKey());
  } while (last_key_ < '0' || last_key_ > '3');
  containers_.PourFrom = last_key_ - '0';
  if (containers_.PourFrom == 0) containers_.DivisaoRetry = true;
  if (!containers_.DivisaoRetry) {
    do {
      pc_.MoveTo(21, 1);
      pc_.Write("DE ");
      pc_.WriteNumber(containers_.PourFrom);
      pc_.Write(" PARA O RECIPIENTE NUMERO...");
      last_key_ = pc_.ReadCommandKey();
    } while (last_key_ < '1' || last_key_ > '3');
    containers_.PourTo = last_key_ - '0';
  }
  if (containers_.DivisaoRetry) {
    containers_.PourFrom = 1;
    containers_.PourTo = 1;
  }
  pc_.MoveTo(21, 1);
  pc_.Spaces(34);
}

void DivisaoDriver::JudgeDivisaoAttempt() {
  if (containers_.PourCount <= Containers::kMostAccepted) return;
  containers_.DivisaoRetry = true;
  pc_.MoveTo(21, 0);
  pc_.Write("#######*****===-- DEMASIADOS MOVIMENTOS --===*****#######");
  pc_.NewLines(1);
  pc_.Write("                  tenta novamente  ");
  pc_.WaitKey();
}

void DivisaoDriver::ShowDivisaoSolved() {
  pc_.MoveTo(21, 0);
  pc_.Write("#######*****===-- PARABENS! CONSEGUISTE! --===*****#######");
  pc_.NewLines(1);
  pc_.Spaces(33);
  pc_.NewLines(1);
  pc_.Fanfare();
  pc_.WaitKey();
}

void RunDivisao(Pc& pc) { DivisaoDriver(pc).Run(); }

}  // namespace problemas
