#pragma once
// The whole run: opening page, title, menu with its progress marks, final screen.

#include <span>
#include <string>
#include <string_view>

#include "shell/pc.hpp"

namespace problemas {

using ProblemDriver = void (*)(Pc&);
using TitleDriver = void (*)(Pc&);

struct ProblemEntry {
  char key;               // "1".."5", also the entry's place in SolvedMarks
  std::string_view line;  // as the menu writes it
  ProblemDriver driver;   // returns only when its problem is solved
};

// The five problems in menu order.
std::span<const ProblemEntry> StandardProblems();

// The maker's credit line and the four lines of the final screen's address: shown on the opening page and
// the final screen.
inline constexpr std::string_view kCreditLine = "(C) 1996 TelBrix Corporation - R. Mendes";
static_assert(kCreditLine.size() == 40);

class MainProgram {
 public:
  explicit MainProgram(Pc& pc, std::span<const ProblemEntry> problems = StandardProblems(),
                       TitleDriver title = nullptr);

  // Plays the run to its end and returns the exit code.
  int Run();

  const std::string& SolvedMarks() const { return solved_marks_; }

 private:
  void ShowOpeningPage();
  bool AskYesNo();
  void ShowCredit();
  void ShowMenu();
  void ReadMenuChoice();
  void ShowRatoeiraLocked();
  void ShowFinalScreen();
  bool AllSolved() const { return solved_marks_ == "xxxxx"; }

  Pc& pc_;
  std::span<const ProblemEntry> problems_;
  TitleDriver title_;
  std::string solved_marks_ = "12345";
  std::uint8_t menu_key_ = 0;
  int menu_choice_ = 0;
};

}  // namespace problemas
