/*
 * Draws the screen pieces that problems share by pushing translated text through Pc, and builds
 * the click targets that match what was drawn. Drawing and targets are separate steps: a caller
 * writes a bar or banner first, then has the same data translated and measured again, so both must
 * get the same data under the same language. Target rectangles are 0-based and inclusive on both
 * sides. Nothing is remembered between calls apart from the cursor, colours and text held by Pc.
 */
#include "pc/pages.hpp"

#include <cassert>

namespace problemas {

namespace {

constexpr int kBottomRow = TextScreen::kRows - 1;
// A bar fills its whole row, and a glyph in the bottom row's last cell would scroll the screen.
constexpr int kHelpBarRow = kBottomRow - 1;

// The text before the line's "#" marker, typed or written at once as the page is.
void PageText(Pc& pc, const InstructionPage& page, std::string_view original_line) {
  // Translation comes before the cut, so a translated line needs its own "#" where the original
  // has one. TypeText stops at the marker by itself; the plain branch cuts here, and a line with
  // no marker is written whole.
  const std::string_view line = Translate(original_line);
  if (page.typed) {
    pc.TypeText(line);
  } else {
    pc.Write(line.substr(0, line.find('#')));
  }
}

void PageLine(Pc& pc, const InstructionPage& page, std::string_view line) {
  PageText(pc, page, line);
  pc.NewLines(1);
}

}  // namespace

void ShowInstructionPage(Pc& pc, const InstructionPage& page) {
  pc.SetBackground(colour::kBlack);
  pc.ClearScreen();
  // Line breaks push the page up from here, so the starting row and the two blank-line counts
  // together decide where the title comes to rest.
  pc.MoveTo(page.typed ? kBottomRow - 1 : kBottomRow, 0);
  pc.SetColour(colour::kGreen);
  PageLine(pc, page, page.title);
  pc.NewLines(2);
  pc.SetColour(colour::kLightGrey);
  for (std::string_view line : page.portuguese) PageLine(pc, page, line);
  pc.NewLines(page.lines_between);
  pc.SetColour(colour::kLightGrey);
  for (std::string_view line : page.english) PageLine(pc, page, line);
  pc.NewLines(page.lines_before_prompt);
  pc.SetColour(colour::kGreen);
  // TRANSLATORS: an instruction page's last line, typed up to its "#".
  PageText(pc, page, Translatable("PRIME UMA TECLA #"));
  pc.WaitKey();
}

// Five rule lines give 2 + 7 + 1 = 10 rows: title and blank, the lines with keys and blank, then
// the prompt. In Portuguese the English half adds another 7, making 17. Each rule line therefore
// costs two rows there, and the total may not pass TextScreen::kRows.
std::vector<std::string> RulesPageRows(const RulesPage& page) {
  const auto half = [&](std::vector<std::string>& rows, auto translated) {
    for (const RulesLine& line : page.lines) {
      // These views point into the page's own strings, which must stay alive until Fill has built
      // the row.
      const std::vector<std::string_view> values(line.values.begin(), line.values.end());
      rows.push_back(Fill(translated(line.text), values));
    }
    rows.emplace_back(translated(kRulesPageKeys));
    rows.emplace_back();
  };
  std::vector<std::string> rows = {std::string(Translate(page.title)), ""};
  half(rows, [](std::string_view text) { return Translate(text); });
  if (CurrentLanguage() == kOriginalLanguage) {
    half(rows, [](std::string_view text) { return TranslateTo("en", text); });
  }
  // TRANSLATORS: a rules page's last line, on the bottom row from its first column.
  rows.emplace_back(Translate("PRIME UMA TECLA "));
  return rows;
}

void ShowRulesPage(Pc& pc, const RulesPage& page) {
  const std::vector<std::string> rows = RulesPageRows(page);
  assert(rows.size() <= static_cast<std::size_t>(TextScreen::kRows));
  // Counting back from the bottom puts the last row, the key prompt, on kBottomRow whatever the
  // number of lines; 17 rows start at kRows - 17. The colour test below relies on this.
  const int first_row = TextScreen::kRows - static_cast<int>(rows.size());
  pc.SetBackground(colour::kBlack);
  pc.ClearScreen();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int row = first_row + static_cast<int>(i);
    // Checked after the values are filled in, since a long figure can widen a line that fitted as
    // a template.
    assert(rows[i].size() <= static_cast<std::size_t>(kRulesPageWidth));
    const bool green = row == first_row || row == kBottomRow;
    pc.SetColour(green ? colour::kGreen : colour::kLightGrey);
    pc.MoveTo(row, 0);
    pc.Write(rows[i]);
  }
}

std::vector<PointerTarget> YesNoPromptTargets(int cursor_row, int cursor_column) {
  // Behind "(S/N) ": the "(" stands six columns back.
  const int open = cursor_column - 6;
  return {{{cursor_row, open, cursor_row, open + 1}, std::string(YesKey()), std::string(TranslateSpoken("sim"))},
          {{cursor_row, open + 3, cursor_row, open + 4}, std::string(NoKey()), std::string(TranslateSpoken("não"))}};
}

void DrawHelpBar(Pc& pc, const HelpBar& bar) {
  pc.SetColour(bar.colour);
  pc.SetBackground(bar.background);
  pc.MoveTo(kHelpBarRow, 0);
  pc.Spaces(TextScreen::kColumns);
  // Filling the row moved the cursor past its end, so it has to come back before the legend is
  // written.
  pc.MoveTo(kHelpBarRow, 0);
  pc.Write(Translate(bar.legend));
  pc.SetBackground(colour::kBlack);
}

void AddHelpBarTargets(std::vector<PointerTarget>& targets, const HelpBar& bar, std::initializer_list<NamedKey> names) {
  const std::string_view legend = Translate(bar.legend);
  for (const NamedKey& named : names) {
    const std::string_view name = Translate(named.name);
    // The translated name must appear letter for letter in the translated legend, or it gets no
    // target. The first occurrence counts, so a name that is also part of an earlier word would
    // land there. A name of 3 letters found at 10 covers columns 10 to 12.
    const std::size_t at = legend.find(name);
    if (at == std::string_view::npos || named.keys.empty()) continue;
    const int left = static_cast<int>(at);
    targets.push_back({{kHelpBarRow, left, kHelpBarRow, left + static_cast<int>(name.size()) - 1}, named.keys});
  }
  // After the names: a click finds the first target that holds its cell, and the bar types nothing itself.
  targets.push_back({{kHelpBarRow, 0, kHelpBarRow, TextScreen::kColumns - 1}, "", "", TargetRole::kHelp});
}

void WriteBanner(Pc& pc, const Banner& banner) {
  pc.MoveTo(banner.row, banner.column);
  pc.Write(Translate(banner.first_line));
  pc.MoveTo(banner.row + 1, banner.column);
  pc.Write(Translate(banner.second_line));
}

// Trims the blanks at both ends but keeps those between words. kTryAgainLine at column 10 has 18
// blanks in front and 15 glyphs, so its target runs from column 28 to 42.
void AddVerdictTarget(std::vector<PointerTarget>& targets, int row, int column, std::string_view line) {
  const std::size_t first = line.find_first_not_of(' ');
  if (first == std::string_view::npos) return;
  const std::size_t last = line.find_last_not_of(' ');
  targets.push_back(
      {{row, column + static_cast<int>(first), row, column + static_cast<int>(last)}, " ", "", TargetRole::kVerdict});
}

void WaitKeyAfterBanner(Pc& pc, const Banner& banner) { WaitKeyAfterBanner(pc, banner, {}); }

// Expects the banner to be on the screen already; it only declares targets and waits. Verdict
// lines go in ahead of the board, and WaitKey puts its whole-screen Space target before them both.
void WaitKeyAfterBanner(Pc& pc, const Banner& banner, std::span<const PointerTarget> board) {
  std::vector<PointerTarget> verdict;
  AddVerdictTarget(verdict, banner.row, banner.column, Translate(banner.first_line));
  AddVerdictTarget(verdict, banner.row + 1, banner.column, Translate(banner.second_line));
  AddBoardAsShown(verdict, board);
  pc.WaitKey(verdict);
}

void AddBoardAsShown(std::vector<PointerTarget>& targets, std::span<const PointerTarget> board) {
  for (const PointerTarget& target : board) {
    // Controls are dropped because no move is accepted during this wait, and the board's own
    // verdicts because the banner supplies one. What remains keeps its area, name and role but
    // loses its keys.
    if (target.role == TargetRole::kControl || target.role == TargetRole::kVerdict) continue;
    targets.push_back({target.area, "", target.name, target.role});
  }
}

// Overwrites just as many cells as the count has digits, so going from 10 back to 9 needs the old
// digits cleared first.
void WriteMoveCounter(Pc& pc, int row, int column, int count) {
  pc.MoveTo(row, column);
  // TRANSLATORS: the move counter's label; the count follows it.
  pc.Write(Translate("movimento  actual : "));
  pc.WriteNumber(count);
}

}  // namespace problemas
