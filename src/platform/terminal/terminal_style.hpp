#pragma once
// How a PC cell looks on a terminal: its glyph when the terminal cannot show Unicode, and its colours on
// the terminal's palette. No I/O.

#include <cstdint>

namespace problemas {

// A readable stand-in for every CP437 glyph, in plain ASCII.
char Cp437ToAscii(std::uint8_t glyph);

// The terminal colour number (the ANSI order: red is 1, blue 4) of a PC colour 0..15; 8..15 are the
// bright colours 8 + the ANSI number of their low colour.
int TerminalColour(int pc_colour);

struct CellStyle {
  int pair;        // colour pair number; 0 is the terminal's light grey on black
  int foreground;  // terminal colour of the pair
  int background;
  bool bold;  // the bright half of the PC colours on a terminal with only 8
  bool blink;
};

// The style of a PC attribute byte on a terminal with 16 colours or with 8.
CellStyle StyleOf(std::uint8_t attribute, bool sixteen_colours);
// The pair numbers StyleOf uses: 1..kPairsNeeded - 1 (and 0).
int PairsNeeded(bool sixteen_colours);

}  // namespace problemas
