#include "problems/divisao/containers.hpp"

#include <cassert>

#include "pc/pages.hpp"
#include "problems/divisao/divisao_targets.hpp"

namespace problemas {

namespace {

constexpr std::uint8_t kWall = 179;  // "│"
constexpr std::uint8_t kMilk = '#';
constexpr int kMilkWidth = Containers::kUnitWidth - 2;

// TRANSLATORS: row 22, column 0, width 40, padded with blanks to 40: the second line of the banner that
// ends an attempt whose credit of pours is spent, under "DEMASIADOS MOVIMENTOS"; the cursor behind it.
constexpr Banner kCreditSpent{21, 0, kTooManyMovesLine, Translatable("nao tens mais credito: tenta novamente  ")};

}  // namespace

int Containers::LeftWallColumn(int k) {
  assert(k >= 1 && k <= 3);
  return 1 + 26 * (k - 1);
}

void Containers::FillContainers() {
  empty_unit_row_.fill(' ');
  empty_unit_row_.front() = kWall;
  empty_unit_row_.back() = kWall;
  for (int k = 1; k <= 3; ++k) {
    capacity_[k] = kCapacities[static_cast<std::size_t>(k - 1)];
    level_[k] = kStartLevels[static_cast<std::size_t>(k - 1)];
  }
  pour_count_ = 0;
}

void Containers::DrawContainer(int k) {
  for (int unit = 1; unit <= capacity_[k]; ++unit) {
    pc_.MoveTo(kBottomRow - unit, LeftWallColumn(k));
    if (level_[k] >= unit) {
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
      for (std::uint8_t glyph : empty_unit_row_) pc_.WriteGlyph(glyph);
    }
    pc_.SetColour(colour::kLightGrey);
  }
}

PourRefusal Containers::RefusePour(int from, int to) const {
  if (from == to) return PourRefusal::kSameContainer;
  if (level_[from] == 0) return PourRefusal::kEmptySource;
  return PourRefusal::kNone;
}

MoveResult Containers::DoPour(int from, int to) {
  const int room = capacity_[to] - level_[to];
  const int amount = room > level_[from] ? level_[from] : room;
  level_[to] += amount;
  level_[from] -= amount;
  DrawContainer(to);
  DrawContainer(from);
  ++pour_count_;
  WriteCounter();
  // Tested only after the pour is made, drawn and counted: a 41st pour that splits the milk still ends
  // here, and the counter already reads 41.
  if (pour_count_ > kCredit) {
    WriteBanner(pc_, kCreditSpent);
    WaitKeyAfterBanner(pc_, kCreditSpent, DivisaoTargets(PourQuestion::kFrom, *this));
    return MoveResult::kRetry;
  }
  return MilkSplit() ? MoveResult::kFinished : MoveResult::kGoOn;
}

void Containers::WriteCounter() { WriteMoveCounter(pc_, 1, 0, pour_count_); }

}  // namespace problemas
