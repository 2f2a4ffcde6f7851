#pragma once
// The whole run: opening page, title, menu with its progress marks, final screen.

#include <span>
#include <string>
#include <string_view>

#include "pc/pc.hpp"
#include "program/problem_table.hpp"
#include "program/run_memory.hpp"

namespace problemas {

// The maker's credit line, on the opening page and the final screen.
inline constexpr std::string_view kCreditLine = "(C) 1996 TelBrix Corporation - R. Mendes";
static_assert(kCreditLine.size() == 40);

// How a run begins.
enum class RunStart {
  kOpening,    // the two opening questions and the title, as ever
  kContinued,  // the menu, with the marks and the answers remembered; the opening when none are
};

class MainProgram {
 public:
  explicit MainProgram(Pc& pc, std::span<const ProblemEntry> problems = StandardProblems(),
                       TitleDriver title = nullptr);

  // Plays the run to its end and returns the exit code. With a memory, the run's answers and every
  // problem it solves are kept there as they come, and a game played to its end is forgotten.
  int Run(RunMemory* memory = nullptr, RunStart start = RunStart::kOpening);

  const std::string& SolvedMarks() const { return solved_marks_; }

 private:
  // The remembered marks and answers taken up; false when nothing is remembered.
  bool Resume();
  void Remember();
  void ShowOpeningPage();
  bool AskYesNo();
  // The opening page's and the final screen's text: the credit line in light blue, then the page's typed
  // lines in light grey.
  void WriteCreditPage(std::span<const std::string_view> lines);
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
  char mark_before_choice_ = ' ';  // the chosen problem's mark before the menu marked it
  RunMemory* memory_ = nullptr;
};

}  // namespace problemas
