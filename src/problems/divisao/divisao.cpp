#include "problems/divisao/divisao.hpp"

#include <cstdint>

#include "problems/divisao/divisao_driver.hpp"
#include "problems/divisao/divisao_targets.hpp"

namespace problemas {

namespace {

}  // namespace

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
  MoveToCell(1, 24);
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
    MoveToCell(LeftWallColumn(k), kBottomRow);
    pc_.WriteGlyph(192);  // "└"
    for (int i = 0; i < kUnitWidth - 2; ++i) pc_.WriteGlyph(196);  // "─"
    pc_.WriteGlyph(217);  // "┘"
  }
  pc_.SetColour(colour::kLightGrey);
  PourCount = 0;
  MoveToCell(1, 1);
  pc_.Write("movimentos minimos: ");
  pc_.WriteNumber(kLeastPours);
  WriteCounter();
  pc_.SetColour(colour::kGreen);
  pc_.SetBackground(colour::kBlue);
  MoveToCell(1, 24);
  pc_.Spaces(80);
  MoveToCell(1, 24);
  pc_.Write("   1,2,3 - MOVER    ESC - ABORTAR");
  pc_.SetBackground(colour::kBlack);
}

// Only the first prompt can abandon the attempt; at the second a container must be named, and naming
// the source again is how a choice is taken back (CheckPour refuses it).
void Divisao::ReadPour() {
  do {
    MoveToCell(2, 22);
    pc_.Write("MOVER DO RECIPIENTE NUMERO...");
    last_key_ = pc_.ReadCommandKey(DivisaoTargets(PourQuestion::kFrom));
    if (last_key_ == kEscape) last_key_ = '0';
  } while (last_key_ < '0' || last_key_ > '3');
  PourFrom = last_key_ - '0';
  if (PourFrom == 0) DivisaoRetry = true;
  if (!DivisaoRetry) {
    do {
      MoveToCell(2, 22);
      pc_.Write("DE ");
      pc_.WriteNumber(PourFrom);
      pc_.Write(" PARA O RECIPIENTE NUMERO...");
      last_key_ = pc_.ReadCommandKey(DivisaoTargets(PourQuestion::kInto));
    } while (last_key_ < '1' || last_key_ > '3');
    PourTo = last_key_ - '0';
  }
  if (DivisaoRetry) {
    PourFrom = 1;
    PourTo = 1;
  }
  MoveToCell(2, 22);
  pc_.Spaces(34);
}

void Divisao::JudgeDivisaoAttempt() {
  if (PourCount <= kMostAccepted) return;
  DivisaoRetry = true;
  MoveToCell(1, 22);
  pc_.Write("#######*****===-- DEMASIADOS MOVIMENTOS --===*****#######");
  pc_.NewLines(1);
  pc_.Write("                  tenta novamente  ");
  pc_.WaitKey();
}

void Divisao::ShowDivisaoSolved() {
  MoveToCell(1, 22);
  pc_.Write("#######*****===-- PARABENS! CONSEGUISTE! --===*****#######");
  pc_.NewLines(1);
  pc_.Spaces(33);
  pc_.NewLines(1);
  pc_.Fanfare();
  pc_.WaitKey();
}

void RunDivisao(Pc& pc) { Divisao(pc).Run(); }

}  // namespace problemas
