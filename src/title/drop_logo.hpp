#pragma once
// The block-letter logo falls from the top of the screen row by row, bottom row first, and piles up on
// rows 16 to 20.

#include <string_view>

#include "pc/pc.hpp"
#include "pc/range_array.hpp"

namespace problemas {

inline constexpr int kLogoWidth = 54;

// TELBRIX in full blocks (CP437 219): seven letters of 6 columns by 5 rows, 2 blank columns apart. Row 1 is
// the bottom art row, row 5 the top one; row 6 is all blanks and wipes the band a falling row drags.
extern const RangeArray<std::string_view, 1, 6> kLogoRows;

// Leaves art row i on screen row 21 - i, columns 12 to 65, in blue; light grey text, speaker off. Writes
// nothing below row 20.
void DropLogo(Pc& pc);

}  // namespace problemas
