#include "pc/pages.hpp"

#include <string>

namespace problemas {

namespace {

constexpr int kBottomRow = 23;
constexpr int kScreenColumns = 80;

}  // namespace

void ShowInstructionPage(Pc& pc, const InstructionPage& page) {
  pc.SetBackground(colour::kBlack);
  pc.ClearScreen();
  pc.MoveTo(kBottomRow, 0);
  pc.SetColour(colour::kGreen);
  // One typed text, so that the click before " #" sounds after the name's last letter.
  std::string title = "     > ";
  title += page.name;
  title += " #";
  pc.TypeLine(title);
  pc.NewLines(2);
  pc.SetColour(colour::kLightGrey);
  for (std::string_view line : page.portuguese) pc.TypeLine(line);
  pc.NewLines(page.lines_between);
  pc.SetColour(colour::kLightGrey);
  for (std::string_view line : page.english) pc.TypeLine(line);
  pc.NewLines(2);
  pc.SetColour(colour::kGreen);
  pc.TypeText("PRIME UMA TECLA #");
  pc.WaitKey();
}

void DrawHelpBar(Pc& pc, const HelpBar& bar) {
  pc.SetColour(bar.colour);
  pc.SetBackground(bar.background);
  pc.MoveTo(kBottomRow, 0);
  pc.Spaces(kScreenColumns);
  pc.MoveTo(kBottomRow, 0);
  pc.Write(bar.legend);
  pc.SetBackground(colour::kBlack);
}

void AddHelpBarTargets(std::vector<PointerTarget>& targets, const HelpBar& bar, std::initializer_list<NamedKey> names) {
  for (const NamedKey& named : names) {
    const std::size_t at = bar.legend.find(named.name);
    if (at == std::string_view::npos || named.keys.empty()) continue;
    const int left = static_cast<int>(at);
    targets.push_back({{kBottomRow, left, kBottomRow, left + static_cast<int>(named.name.size()) - 1}, named.keys});
  }
}

void WriteBanner(Pc& pc, const Banner& banner) {
  pc.MoveTo(banner.row, banner.column);
  pc.Write(banner.first_line);
  pc.MoveTo(banner.row + 1, banner.column);
  pc.Write(banner.second_line);
}

void WriteMoveCounter(Pc& pc, int row, int column, int count) {
  pc.MoveTo(row, column);
  pc.Write("movimento  actual : ");
  pc.WriteNumber(count);
}

}  // namespace problemas
