#pragma once
// The three milk containers of one Divisao attempt, the pour rule, the drawing of a container and the pour
// counter with its credit.

#include <array>
#include <cstdint>

#include "pc/attempt_loop.hpp"
#include "pc/pc.hpp"
#include "pc/range_array.hpp"

namespace problemas {

// The state of one attempt and the operations on it. The driver (divisao.cpp) holds one and adds the
// prompts and the verdicts; nothing of it survives the driver.
// Why a pour is refused: the same container twice (which undoes the choice), or an empty source.
enum class PourRefusal { kNone, kSameContainer, kEmptySource };

class Containers {
 public:
  static constexpr int kUnitWidth = 19;     // a wall, 17 columns of milk or air, a wall
  static constexpr int kBottomRow = 19;     // screen row of the bottom lines (0-based, as MoveTo counts)
  static constexpr int kLeastPours = 16;    // shown on row 0; no shorter solution exists
  static constexpr int kMostAccepted = 24;  // a solution with more pours is sent back
  static constexpr int kCredit = 40;        // the attempt ends on the pour after these
  // Containers 1, 2 and 3: their sizes, and the milk in each when an attempt starts.
  static constexpr std::array<int, 3> kCapacities = {7, 13, 19};
  static constexpr std::array<int, 3> kStartLevels = {7, 13, 0};
  static constexpr int kMilkUnits = kStartLevels[0] + kStartLevels[1] + kStartLevels[2];
  // The goal: half of the milk in container 2 and half in container 3.
  static constexpr int kHalfUnits = kMilkUnits / 2;

  explicit Containers(Pc& pc) : pc_(pc) {}

  // Containers 1 and 2 full, 3 empty, no pours yet, and the look of an empty unit.
  void FillContainers();
  // Rewrites every unit of container k, milk or air, from the bottom up; leaves light grey in force.
  void DrawContainer(int k);
  // Whether the pour from -> to may be made: refused only from an empty container or into itself. A full
  // destination is a valid pour that moves nothing.
  bool CheckPour(int from, int to) const { return RefusePour(from, to) == PourRefusal::kNone; }
  PourRefusal RefusePour(int from, int to) const;
  // Pours until the source is empty or the destination full, redraws both, counts the pour (also when
  // nothing moved) and rewrites the counter. When the credit is spent it says so and waits for a key:
  // kRetry, even if the milk is split. Otherwise kFinished once the milk is split, else kGoOn.
  MoveResult DoPour(int from, int to);
  // Half of the milk in container 2 and half in container 3 (container 1 is then empty).
  bool MilkSplit() const { return level_[2] == kHalfUnits && level_[3] == kHalfUnits; }

  int ContainerCapacity(int k) const { return capacity_[k]; }
  int ContainerLevel(int k) const { return level_[k]; }
  int PourCount() const { return pour_count_; }

  // Screen column of container k's left wall, 0-based as MoveTo counts.
  static int LeftWallColumn(int k);

  // The counter line on the second row; the first write of an attempt comes from the driver.
  void WriteCounter();

 private:
  Pc& pc_;
  RangeArray<int, 1, 3> capacity_;
  RangeArray<int, 1, 3> level_;
  int pour_count_ = 0;
  std::array<std::uint8_t, kUnitWidth> empty_unit_row_{};
};

}  // namespace problemas
