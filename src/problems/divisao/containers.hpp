#pragma once
// The three milk containers of one Divisao attempt, the pour rule, the drawing of a container and the pour
// counter with its credit.

#include <array>
#include <cstdint>

#include "pc/pc.hpp"
#include "pc/range_array.hpp"

namespace problemas {

// The state of one attempt and the operations on it. The driver (divisao.cpp) holds one and adds the
// prompts, the verdicts and the retry loop; nothing of it survives the driver.
class Containers {
 public:
  static constexpr int kUnitWidth = 19;     // a wall, 17 columns of milk or air, a wall
  static constexpr int kBottomRow = 19;     // screen row of the bottom lines (0-based, as MoveTo counts)
  static constexpr int kLeastPours = 16;    // shown on row 0; no shorter solution exists
  static constexpr int kMostAccepted = 24;  // a solution with more pours is sent back
  static constexpr int kCredit = 40;        // the attempt ends on the pour after these

  explicit Containers(Pc& pc) : pc_(pc) {}

  // Containers 1 and 2 full, 3 empty, no pours yet, and the look of an empty unit.
  void FillContainers();
  // Rewrites every unit of container k, milk or air, from the bottom up; leaves light grey in force.
  void DrawContainer(int k);
  // PourValid for PourFrom -> PourTo: refused only from an empty container or into itself. A full
  // destination is a valid pour that moves nothing.
  void CheckPour();
  // Pours until the source is empty or the destination full, redraws both, counts the pour (also when
  // nothing moved), rewrites the counter and ends the attempt when the credit is spent.
  void DoPour();
  // Ten units in container 2 and ten in container 3 (container 1 is then empty).
  bool MilkSplit() const { return ContainerLevel[2] == 10 && ContainerLevel[3] == 10; }

  // Screen column of container k's left wall, 0-based as MoveTo counts.
  static int LeftWallColumn(int k);

  RangeArray<int, 1, 3> ContainerCapacity;
  RangeArray<int, 1, 3> ContainerLevel;
  int PourFrom = 1;
  int PourTo = 1;
  bool PourValid = false;
  int PourCount = 0;
  // True while another attempt must follow: abandoned, out of credit, or solved with too many pours.
  bool DivisaoRetry = true;
  std::array<std::uint8_t, kUnitWidth> EmptyUnitRow{};

  // The counter line on the second row; the first write of an attempt comes from the driver.
  void WriteCounter();

 private:
  Pc& pc_;
};

}  // namespace problemas
