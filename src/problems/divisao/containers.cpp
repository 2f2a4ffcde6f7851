#include "problems/divisao/containers.hpp"

#include <cassert>

#include "pc/pages.hpp"
#include "problems/divisao/divisao_targets.hpp"

namespace problemas {

namespace {

constexpr std::uint8_t kWall = 179;  // "│"
constexpr std::uint8_t kMilk = '#';
constexpr int kMilkWidth = Containers::kUnitWidth - 2;

constexpr Banner kCreditSpent{21, 0, kTooManyMovesLine, "nao tens mais credito: tenta novamente  "};

}  // namespace

int Containers::LeftWallColumn(int k) {
  assert(k >= 1 && k <= 3);
  return 1 + 26 * (k - 1);
}

void Containers::FillContainers() {
  EmptyUnitRow.fill(' ');
  EmptyUnitRow.front() = kWall;
  EmptyUnitRow.back() = kWall;
  ContainerCapacity[1] = 7;
  ContainerCapacity[2] = 13;
  ContainerCapacity[3] = 19;
  ContainerLevel[1] = 7;
  ContainerLevel[2] = 13;
  ContainerLevel[3] = 0;
}

void Containers::DrawContainer(int k) {
  for (int unit = 1; unit <= ContainerCapacity[k]; ++unit) {
    pc_.MoveTo(kBottomRow - unit, LeftWallColumn(k));
    if (ContainerLevel[k] >= unit) {
      // The left wall stays on the background in force; only the milk and the right wall set their own.
      pc_.SetColour(colour::kBlue);
      pc_.WriteGlyph(kWall);
      pc_.SetColour(colour::kDarkGrey);
      pc_.SetBackground(colour::kLightGrey);
      for (int i = 0; i < kMilkWidth; ++i) pc_.WriteGlyph(kMilk);
      pc_.SetColour(colour::kBlue);
      pc_.SetBackground(colour::kBlack);
      pc_.WriteGlyph(kWall);
    } else {
      pc_.SetColour(colour::kBlue);
      for (std::uint8_t glyph : EmptyUnitRow) pc_.WriteGlyph(glyph);
    }
    pc_.SetColour(colour::kLightGrey);
  }
}

void Containers::CheckPour() {
  PourValid = true;
  if (PourFrom == PourTo) {
    PourValid = false;
  } else if (ContainerLevel[PourFrom] == 0) {
    PourValid = false;
  }
}

void Containers::DoPour() {
  const int room = ContainerCapacity[PourTo] - ContainerLevel[PourTo];
  const int amount = room > ContainerLevel[PourFrom] ? ContainerLevel[PourFrom] : room;
  ContainerLevel[PourTo] += amount;
  ContainerLevel[PourFrom] -= amount;
  DrawContainer(PourTo);
  DrawContainer(PourFrom);
  ++PourCount;
  WriteCounter();
  // Tested only after the pour is made, drawn and counted: a 41st pour that splits the milk still ends
  // here, and the counter already reads 41.
  if (PourCount > kCredit) {
    WriteBanner(pc_, kCreditSpent);
    WaitKeyAfterBanner(pc_, kCreditSpent, DivisaoTargets(PourQuestion::kFrom, *this));
    DivisaoRetry = true;
  }
}

void Containers::WriteCounter() { WriteMoveCounter(pc_, 1, 0, PourCount); }

}  // namespace problemas
