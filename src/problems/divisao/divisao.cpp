/*
 * Plays the milk problem over and over until an attempt is good enough. The outer loop of Run
 * starts each attempt at the instruction page; the inner one reads a pour, checks it and makes it.
 * The steps share their state through containers_: ReadPour sets PourFrom and PourTo, CheckPour
 * answers in PourValid, and DoPour changes the levels and the count. DivisaoRetry steers both
 * loops: once true it ends the attempt and brings another, and Run finishes only when it stays
 * false.
 */
#include "problems/divisao/divisao.hpp"

#include <array>
#include <cstdint>
#include <string_view>

#include "pc/pages.hpp"
#include "problems/divisao/divisao_driver.hpp"
#include "problems/divisao/divisao_targets.hpp"

namespace problemas {

namespace {

constexpr std::array<std::string_view, 1> kPortugueseLines = {"     > Divide o leite em duas partes iguais. #"};
constexpr std::array<std::string_view, 1> kEnglishLines = {"     > Split the milk in two equal parts. #"};
constexpr InstructionPage kDivisaoPage{"     > DIVISAO #", kPortugueseLines, kEnglishLines};

// The verdicts on screen rows 21 and 22.
constexpr Banner kTooManyPours{21, 0, kTooManyMovesLine, kTryAgainLine};
constexpr Banner kDivisaoSolved{21, 0, "#######*****===-- PARABENS! CONSEGUISTE! --===*****#######", Blanks(33)};

}  // namespace

void DivisaoDriver::Run() {
  containers_.DivisaoRetry = true;
  while (containers_.DivisaoRetry) {
    ShowDivisaoPage();
    pc_.ClearScreen();
    // Has to come before DrawContainer, which reads the levels and capacities set here, and after
    // the screen is cleared, since it draws the bottom lines.
    StartDivisaoAttempt();
    for (int k = 1; k <= 3; ++k) containers_.DrawContainer(k);
    do {
      ReadPour();
      containers_.CheckPour();
      if (containers_.PourValid) containers_.DoPour();
    } while (!containers_.MilkSplit() && !containers_.DivisaoRetry);
    // A split reached on the pour that overruns the credit is not judged, as DoPour has already
    // set DivisaoRetry.
    if (!containers_.DivisaoRetry) JudgeDivisaoAttempt();
  }
  ShowDivisaoSolved();
}

void DivisaoDriver::ShowDivisaoPage() { ShowInstructionPage(pc_, kDivisaoPage); }

void DivisaoDriver::StartDivisaoAttempt() {
  containers_.DivisaoRetry = false;
  containers_.FillContainers();
  pc_.SetColour(colour::kBlue);
  for (int k = 1; k <= 3; ++k) {
    // Drawn once per attempt: DrawContainer writes only the rows above this one. The left walls
    // fall on columns 1, 27 and 53.
    pc_.MoveTo(Containers::kBottomRow, Containers::LeftWallColumn(k));
    pc_.WriteGlyph(192);                                                       // "└"
    for (int i = 0; i < Containers::kUnitWidth - 2; ++i) pc_.WriteGlyph(196);  // "─"
    pc_.WriteGlyph(217);                                                       // "┘"
  }
  pc_.SetColour(colour::kLightGrey);
  // FillContainers leaves the count alone, so it is reset here, before WriteCounter shows it.
  containers_.PourCount = 0;
  pc_.MoveTo(0, 0);
  pc_.Write("movimentos minimos: ");
  pc_.WriteNumber(Containers::kLeastPours);
  containers_.WriteCounter();
  DrawHelpBar(pc_, kDivisaoHelpBar);
}

// Only the first prompt can abandon the attempt; at the second a container must be named, and naming
// the source again is how a choice is taken back (containers_.CheckPour refuses it).
void DivisaoDriver::ReadPour() {
  do {
    pc_.MoveTo(21, 1);
    pc_.Write("MOVER DO RECIPIENTE NUMERO...");
    last_key_ = FoldCommandKey(pc_.ReadCommandKey(DivisaoTargets(PourQuestion::kFrom, containers_)));
  } while (last_key_ < '0' || last_key_ > '3');
  containers_.PourFrom = last_key_ - '0';
  // Key '0' gives container 0, which stands for abandoning the attempt.
  if (containers_.PourFrom == 0) containers_.DivisaoRetry = true;
  if (!containers_.DivisaoRetry) {
    do {
      pc_.MoveTo(21, 1);
      pc_.Write("DE ");
      pc_.WriteNumber(containers_.PourFrom);
      pc_.Write(" PARA O RECIPIENTE NUMERO...");
      last_key_ = pc_.ReadCommandKey(DivisaoTargets(PourQuestion::kInto, containers_));
    } while (last_key_ < '1' || last_key_ > '3');
    containers_.PourTo = last_key_ - '0';
  }
  // Run still calls CheckPour after an abandoned prompt. Equal containers make it refuse the pour,
  // and 0 never reaches an array indexed 1 to 3.
  if (containers_.DivisaoRetry) {
    containers_.PourFrom = 1;
    containers_.PourTo = 1;
  }
  pc_.MoveTo(21, 1);
  // Wide enough for the longer second prompt, which takes 32 columns.
  pc_.Spaces(34);
}

void DivisaoDriver::JudgeDivisaoAttempt() {
  // Returning here leaves DivisaoRetry false, which lets Run finish: 24 pours pass, 25 bring a new
  // attempt.
  if (containers_.PourCount <= Containers::kMostAccepted) return;
  containers_.DivisaoRetry = true;
  WriteBanner(pc_, kTooManyPours);
  WaitKeyAfterBanner(pc_, kTooManyPours, DivisaoTargets(PourQuestion::kFrom, containers_));
}

void DivisaoDriver::ShowDivisaoSolved() {
  WriteBanner(pc_, kDivisaoSolved);
  pc_.NewLines(1);
  pc_.Fanfare();
  WaitKeyAfterBanner(pc_, kDivisaoSolved, DivisaoTargets(PourQuestion::kFrom, containers_));
}

void RunDivisao(Pc& pc) { DivisaoDriver(pc).Run(); }

}  // namespace problemas
