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

// What a target is to a player who hears the screen: a control (a key of a help bar, a menu line, a
// prompt's answer) or a part of a board (a square, a container, a person, a block, a place), which
// together are the board's spoken model.
//
// Two more lines of that model hold no cell of their own (their area may be empty) and type nothing:
// - a status, what the board's state says in a phrase where its parts would say it at length: the square
//   the cursor is on ("linha 1 coluna 2, livre"), the pair held, the last crossing. A board with statuses
//   tells a change by the statuses that changed, not by its parts. A status over the cells of parts is
//   those parts in a phrase: a re-reading that names the parts leaves it out.
// - a summary, what a re-reading of a board tells in place of its parts where they are many (the queens'
//   squares and the count of free ones, rather than a hundred squares).
// A verdict (the problem solved, a move too many, a boat overloaded) is the cells of its words, offered by
// the key wait that follows it: it is told before anything else, and urgently where the front end can.
//
// A help bar is the whole row of its key legend (its keys are controls of their own, offered before it):
// the legend is told with the first reading that shows it, and again only on request (the re-reading of
// the whole screen) while it is the legend last told, so that the board coming back after a rules page, a
// question or a new attempt is told without the keys the player has just heard.
//
// An announcement is no key read: it is offered, and taken back at once, where the program is busy for a
// while with nothing to read (the title playing), so that a player who hears the screen knows what is under
// way. Its name is told then, alone; it holds no cell and types nothing, and the next read says what
// changed since the read before it.
enum class TargetRole { kControl, kBoard, kStatus, kSummary, kVerdict, kHelp, kAnnouncement };

// Something on the screen that can be clicked: its cells and the key bytes it stands for, in the key
// stream's own form (an extended key is 0 and its scan code). `name` is what it is called aloud, UTF-8
// Portuguese ("casa 1, cavalo branco"): for a part of a board its place, a comma, and what is there now;
// empty where the screen's own text says enough.
struct PointerTarget {
  CellArea area;
  std::string keys;
  std::string name = {};
  TargetRole role = TargetRole::kControl;
};

// The keys of the first target that holds the cell, or none.
inline std::string_view KeysForClick(std::span<const PointerTarget> targets, int row, int column) {
  for (const PointerTarget& target : targets) {
    if (target.area.Contains(row, column)) return target.keys;
  }
  return {};
}

}  // namespace problemas
