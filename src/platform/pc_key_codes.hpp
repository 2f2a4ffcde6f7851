#pragma once
// The PC's scan codes for keys with Shift or Alt, as its keyboard gives them after the 0: what every
// backend that knows the modifiers (the window, the page) gives for them.

#include <cstdint>
#include <string_view>

#include "platform/keyboard.hpp"

namespace problemas::scan {

inline constexpr std::uint8_t kShiftTab = 15;

// F1..F12 on their own, with Shift or with Alt (Alt wins): 59..68, 133, 134; 84..93, 135, 136; 104..113,
// 139, 140. 0 for a number outside 1..12.
constexpr std::uint8_t FunctionKey(int number, bool shift, bool alt) {
  if (number >= 1 && number <= 10) {
    const int first = alt ? 104 : shift ? 84 : kF1;
    return static_cast<std::uint8_t>(first + number - 1);
  }
  if (number == 11) return alt ? 139 : shift ? 135 : kF11;
  if (number == 12) return alt ? 140 : shift ? 136 : kF12;
  return 0;
}

// Alt with a key of the main block, named by what it types on the PC's own layout: a letter in either
// case (Q..P 16..25, A..L 30..38, Z..M 44..50), a digit (1..9, 0: 120..129), "-" 130 or "=" 131. 0 for
// any other.
constexpr std::uint8_t AltChord(char32_t key) {
  if (key >= U'a' && key <= U'z') key -= U'a' - U'A';
  constexpr std::u32string_view kRows[] = {U"QWERTYUIOP", U"ASDFGHJKL", U"ZXCVBNM"};
  constexpr int kRowStarts[] = {16, 30, 44};
  for (int row = 0; row < 3; ++row) {
    const std::size_t at = kRows[row].find(key);
    if (at != std::u32string_view::npos) return static_cast<std::uint8_t>(kRowStarts[row] + static_cast<int>(at));
  }
  if (key >= U'1' && key <= U'9') return static_cast<std::uint8_t>(120 + (key - U'1'));
  if (key == U'0') return 129;
  if (key == U'-') return 130;
  if (key == U'=') return 131;
  return 0;
}

}  // namespace problemas::scan
