#include "platform/terminal/terminal_style.hpp"

#include <array>
#include <string_view>

#include "platform/text_screen.hpp"

namespace problemas {

namespace {

// Row by row as kCp437ToUnicode: faces and suits, arrows, accented letters to their base letter, lines
// to - | and +, blocks and shades to # : and .
constexpr std::string_view kAsciiGlyphs =
    " OO****.#o#mfdd*"
    "><|!PS_|^v><L-^v"
    " !\"#$%&'()*+,-./"
    "0123456789:;<=>?"
    "@ABCDEFGHIJKLMNO"
    "PQRSTUVWXYZ[\\]^_"
    "`abcdefghijklmno"
    "pqrstuvwxyz{|}~^"
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--24!<>"
    ".:#|++++++|+++++"
    "++++-+++++++=+++"
    "+++++++++++#####"
    "aBGpSsutFTOd8fen"
    "=+><||/~o..vn2# ";
static_assert(kAsciiGlyphs.size() == 256);

// PC colour order (black, blue, green, cyan, red, magenta, brown, light grey) on the ANSI order (black,
// red, green, yellow, blue, magenta, cyan, white).
constexpr std::array<int, 8> kPcToAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr int kRestingIndex = 7 * 8 + 0;  // light grey on black, the terminal's own pair 0

}  // namespace

char Cp437ToAscii(std::uint8_t glyph) { return kAsciiGlyphs[glyph]; }

int TerminalColour(int pc_colour) {
  const int low = kPcToAnsi[pc_colour & 7];
  return pc_colour >= 8 ? low + 8 : low;
}

CellStyle StyleOf(std::uint8_t attribute, bool sixteen_colours) {
  const int pc_foreground = Attribute::Foreground(attribute);
  const int pc_background = Attribute::Background(attribute);
  const int foreground = sixteen_colours ? pc_foreground : pc_foreground & 7;
  const int index = foreground * 8 + pc_background;
  CellStyle style{};
  style.pair = index == kRestingIndex ? 0 : (index < kRestingIndex ? index + 1 : index);
  style.foreground = TerminalColour(foreground);
  style.background = TerminalColour(pc_background);
  style.bold = !sixteen_colours && pc_foreground >= 8;
  style.blink = (attribute & Attribute::kBlink) != 0;
  return style;
}

int PairsNeeded(bool sixteen_colours) { return sixteen_colours ? 16 * 8 : 8 * 8; }

}  // namespace problemas
