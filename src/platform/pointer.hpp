#pragma once
// Pointing: a click or a tap on a cell of the screen stands for the keys a player would have typed for it.
// A screen says where its targets are; a backend maps the pointer to a cell and types the target's keys.

#include <span>
#include <string>
#include <string_view>

namespace problemas {

// A rectangle of cells, 0-based (row, column) as the cursor has them, both corners included.
struct CellArea {
  int top_row;
  int left_column;
  int bottom_row;
  int right_column;

  bool Contains(int row, int column) const {
    return row >= top_row && row <= bottom_row && column >= left_column && column <= right_column;
  }
};

// The whole 80 x 25 screen.
inline constexpr CellArea kWholeScreen{0, 0, 24, 79};

// Something on the screen that can be clicked: its cells and the key bytes it stands for, in the key
// stream's own form (an extended key is 0 and its scan code).
struct PointerTarget {
  CellArea area;
  std::string keys;
};

// The keys of the first target that holds the cell, or none.
inline std::string_view KeysForClick(std::span<const PointerTarget> targets, int row, int column) {
  for (const PointerTarget& target : targets) {
    if (target.area.Contains(row, column)) return target.keys;
  }
  return {};
}

}  // namespace problemas
