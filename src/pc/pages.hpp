#pragma once
// The screen pieces that the problems share, each problem's own words and places given as data: the
// instruction page, the help bar on the bottom row, the two-line verdict banners and the move counter.

#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "pc/click_targets.hpp"
#include "pc/pc.hpp"

namespace problemas {

// A typed instruction page, written up from the bottom row of a cleared black screen: the green title line
// ("     > " and the name), the light grey Portuguese lines, the English ones, then the green key prompt
// and a key. Every line keeps its "#" marker, as TypeLine wants it.
struct InstructionPage {
  std::string_view name;  // as the title line shows it, e.g. "DIVISAO"
  std::span<const std::string_view> portuguese;
  std::span<const std::string_view> english;
  int lines_between = 2;  // blank lines between the Portuguese and the English
};
void ShowInstructionPage(Pc& pc, const InstructionPage& page);

// The help bar: the bottom row filled with blanks in the bar's colours and the key legend written over it
// from the first column; the background goes back to black, the bar's text colour stays in force.
struct HelpBar {
  std::string_view legend;
  int colour = colour::kGreen;
  int background = colour::kBlue;
};
void DrawHelpBar(Pc& pc, const HelpBar& bar);
// The key names of the bar as click targets over their cells on the bottom row; a name with no keys is
// shown but not taken now.
void AddHelpBarTargets(std::vector<PointerTarget>& targets, const HelpBar& bar, std::initializer_list<NamedKey> names);

// A verdict of two lines at a 0-based row and column, the second line under the first; the cursor stays
// at the end of the second.
struct Banner {
  int row = 0;
  int column = 0;
  std::string_view first_line;
  std::string_view second_line;
};
void WriteBanner(Pc& pc, const Banner& banner);

// The banner's words that the problems share.
inline constexpr std::string_view kTooManyMovesLine = "#######*****===-- DEMASIADOS MOVIMENTOS --===*****#######";
inline constexpr std::string_view kTryAgainLine = "                  tenta novamente  ";

// `count` blanks (0..80), for a banner line written blank.
constexpr std::string_view Blanks(int count) {
  constexpr std::string_view kRow = "                                                                                ";
  static_assert(kRow.size() == 80);
  return kRow.substr(0, static_cast<std::size_t>(count));
}

// The running count of an attempt's moves at a 0-based row and column: "movimento  actual : " and the count.
void WriteMoveCounter(Pc& pc, int row, int column, int count);

}  // namespace problemas
