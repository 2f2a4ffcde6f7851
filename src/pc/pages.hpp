#pragma once
// The screen pieces that the problems share, each problem's own words and places given as data: the
// instruction page, the help bar under the playing field, the two-line verdict banners and the move
// counter.

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pc/click_targets.hpp"
#include "pc/pc.hpp"
#include "platform/translation.hpp"

namespace problemas {

// An instruction page, written up from the bottom of a cleared black screen: the green title line, the
// light grey Portuguese lines, the English ones, then the green key prompt and a key. A typed page is typed
// as TypeText types, with its word clicks, from the row above the bottom one; a page written at once makes
// no sound before the key's beep and starts on the bottom row. Either way a line ends at its "#" marker
// if it has one.
struct InstructionPage {
  std::string_view title;  // e.g. "     > DIVISAO #"
  std::span<const std::string_view> portuguese;
  std::span<const std::string_view> english;
  int lines_between = 2;        // blank lines between the Portuguese and the English
  int lines_before_prompt = 2;  // blank lines between the English and the key prompt
  bool typed = true;
};
void ShowInstructionPage(Pc& pc, const InstructionPage& page);

// A problem's rules in full, with its limits and its keys, as F1 shows them: laid out as the instruction
// pages are (the green title, the light grey lines, the green key prompt on the bottom row), written at
// once over a cleared black screen and resting on its bottom rows. In Portuguese the lines come twice,
// as they are and then in English under them, as the instruction pages give both; in another language
// they come once, translated. Every half ends with the two keys of ours, in its language.
struct RulesLine {
  std::string_view text;  // Translatable, with {1}, {2}... for the values
  std::vector<std::string> values = {};
};
struct RulesPage {
  std::string_view title;  // Translatable, e.g. "     > DIVISAO: REGRAS E TECLAS"
  std::vector<RulesLine> lines;
};
// The line that closes each half of every rules page.
inline constexpr std::string_view kRulesPageKeys = Translatable("       F1 - estas regras      F2 - voltar ao menu");
// The widest line a page may hold: a glyph in the last column of the bottom row would scroll the screen.
inline constexpr int kRulesPageWidth = TextScreen::kColumns - 1;
// The rows of the page as ShowRulesPage lays them out, top to bottom, the first at row 0 when it fills the
// screen: the title, a blank, the lines and the keys, a blank, (in Portuguese) the English lines and
// keys and a blank, "PRIME UMA TECLA ".
std::vector<std::string> RulesPageRows(const RulesPage& page);
// Writes the page (no sound, no wait).
void ShowRulesPage(Pc& pc, const RulesPage& page);

// The "(S/N) " prompt that has just been written, the cursor just behind it: its "(S" types S and its
// "N)" types N.
std::vector<PointerTarget> YesNoPromptTargets(int cursor_row, int cursor_column);

// The help bar: the row above the bottom one filled with blanks in the bar's colours and the key legend written over it
// from the first column; the background goes back to black, the bar's text colour stays in force.
struct HelpBar {
  std::string_view legend;
  int colour = colour::kGreen;
  int background = colour::kBlue;
};
void DrawHelpBar(Pc& pc, const HelpBar& bar);
// The key names of the bar as click targets over their cells on the bar's row (a name with no keys is
// shown but not taken now), then the bar's row itself, as a help bar for whoever hears the screen.
void AddHelpBarTargets(std::vector<PointerTarget>& targets, const HelpBar& bar, std::initializer_list<NamedKey> names);

// A verdict of two lines at a 0-based row and column, the second line under the first; the cursor stays
// at the end of the second. Its lines are Translatable, as every text these pieces are given is: the
// pieces translate them where they show them.
struct Banner {
  int row = 0;
  int column = 0;
  std::string_view first_line;
  std::string_view second_line;
};
void WriteBanner(Pc& pc, const Banner& banner);

// A verdict's words on one row from a 0-based column, as the key wait that follows offers them: the cells
// from the first to the last glyph that is not blank. A line of blanks declares nothing.
void AddVerdictTarget(std::vector<PointerTarget>& targets, int row, int column, std::string_view line);
// The banner's two lines as the verdict, then the key wait (a click anywhere is the space bar). `board`:
// the targets of the board the banner stands over, as its state is now; the wait offers its spoken model
// (typing nothing), so that the move that ended the attempt is told with the verdict.
void WaitKeyAfterBanner(Pc& pc, const Banner& banner);
void WaitKeyAfterBanner(Pc& pc, const Banner& banner, std::span<const PointerTarget> board);
// A board's targets as a key wait that takes no move offers them: its parts, statuses and summaries, each
// typing nothing, after the verdict's words in `targets`.
void AddBoardAsShown(std::vector<PointerTarget>& targets, std::span<const PointerTarget> board);

// The banner's words that the problems share.
// TRANSLATORS: a verdict banner's first line, 57 wide, centred between its frame of signs.
inline constexpr std::string_view kTooManyMovesLine =
    Translatable("#######*****===-- DEMASIADOS MOVIMENTOS --===*****#######");
// TRANSLATORS: a verdict banner's second line, 35 wide, under the first.
inline constexpr std::string_view kTryAgainLine = Translatable("                  tenta novamente  ");

// `count` blanks (0..80), for a banner line written blank.
constexpr std::string_view Blanks(int count) {
  constexpr std::string_view kRow = "                                                                                ";
  static_assert(kRow.size() == 80);
  return kRow.substr(0, static_cast<std::size_t>(count));
}

// The running count of an attempt's moves at a 0-based row and column: "movimento  actual : " and the count.
void WriteMoveCounter(Pc& pc, int row, int column, int count);

}  // namespace problemas
