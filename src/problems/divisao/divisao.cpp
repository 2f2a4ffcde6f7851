#include "problems/divisao/divisao.hpp"

#include <cstdint>

#include "problems/divisao/divisao_driver.hpp"

namespace problemas {

void Divisao::Run() {
  DivisaoRetry = true;
  while (DivisaoRetry) {
    ShowDivisaoPage();
    pc_.ClearScreen();
    StartDivisaoAttempt();
    for (int k = 1; k <= 3; ++k) DrawContainer(k);
    do {
      ReadPour();
      CheckPour();
      if (PourValid) DoPour();
    } while (!MilkSplit() && !DivisaoRetry);
    if (!DivisaoRetry) JudgeDivisaoAttempt();
  }
  ShowDivisaoSolved();
}

void Divisao::ShowDivisaoPage() {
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

void Divisao::StartDivisaoAttempt() {
  DivisaoRetry = false;
  FillContainers();
  pc_.SetColour(colour::kBlue);
  for (int k = 1; k <= 3; ++k) {
    pc_.MoveTo(kBottomRow, LeftWallColumn(k));
    pc_.WriteGlyph(192);  // "└"
    for (int i = 0; i < kUnitWidth - 2; ++i) pc_.WriteGlyph(196);  // "─"
    pc_.WriteGlyph(217);  // "┘"
  }
  pc_.SetColour(colour::kLightGrey);
  PourCount = 0;
  pc_.MoveTo(0, 0);
  pc_.Write("movimentos minimos: ");
  pc_.WriteNumber(kLeastPours);
  WriteCounter();
  pc_.SetColour(colour::kGreen);
  pc_.SetBackground(colour::kBlue);
  pc_.MoveTo(23, 0);
  pc_.Spaces(80);
  pc_.MoveTo(23, 0);
  pc_.Write("   1,2,3 - MOVER    ESC - ABORTAR");
  pc_.SetBackground(colour::kBlack);
}

// Only the first prompt can abandon the attempt; at the second a container must be named, and naming
// the source again is how a choice is taken back (CheckPour refuses it).
void Divisao::ReadPour() {
  do {
    pc_.MoveTo(21, 1);
    pc_.Write("MOVER DO RECIPIENTE NUMERO...");
    last_key_ = FoldCommandKey(pc_.ReadCommandKey());
  } while (last_key_ < '0' || last_key_ > '3');
  PourFrom = last_key_ - '0';
  if (PourFrom == 0) DivisaoRetry = true;
  if (!DivisaoRetry) {
    do {
      pc_.MoveTo(21, 1);
      pc_.Write("DE ");
      pc_.WriteNumber(PourFrom);
      pc_.Write(" PARA O RECIPIENTE NUMERO...");
      last_key_ = pc_.ReadCommandKey();
    } while (last_key_ < '1' || last_key_ > '3');
    PourTo = last_key_ - '0';
  }
  if (DivisaoRetry) {
    PourFrom = 1;
    PourTo = 1;
  }
  pc_.MoveTo(21, 1);
  pc_.Spaces(34);
}

void Divisao::JudgeDivisaoAttempt() {
  if (PourCount <= kMostAccepted) return;
  DivisaoRetry = true;
  pc_.MoveTo(21, 0);
  pc_.Write("#######*****===-- DEMASIADOS MOVIMENTOS --===*****#######");
  pc_.NewLines(1);
  pc_.Write("                  tenta novamente  ");
  pc_.WaitKey();
}

void Divisao::ShowDivisaoSolved() {
  pc_.MoveTo(21, 0);
  pc_.Write("#######*****===-- PARABENS! CONSEGUISTE! --===*****#######");
  pc_.NewLines(1);
  pc_.Spaces(33);
  pc_.NewLines(1);
  pc_.Fanfare();
  pc_.WaitKey();
}

void RunDivisao(Pc& pc) { Divisao(pc).Run(); }

}  // namespace problemas
