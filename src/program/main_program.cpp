#include "program/main_program.hpp"

#include <array>

#include "program/program_targets.hpp"
#include "title/title_sequence.hpp"

namespace problemas {

namespace {

constexpr std::array<std::string_view, 7> kOpeningTexts = {
    "     Este programa serve para demonstrar aos nossos clientes que o nosso #",
    "trabalho nao e' brincadeira. #",
    "   #",
    "   #",
    "     O que se segue  sao alguns  dos problemas  que os nossos  criadores #",
    "têm que resolver para entrar na nossa empresa. #"_cp437,
    "   #",
};

constexpr std::array<std::string_view, 13> kFinalTexts = {
    "     Parabens!! #",
    "     Conseguiste resolver todos os problemas. #",
    "   #",
    "   #",
    "     Se souberes de problemas bons para estes programas escreve para: #",
    "   #",
    "     TelBrix Corporation #",
    "     Apartado 1996 #",
    "     4000 Porto #",
    "     Portugal #",
    "     #",
    "     Ja' esta' disponivel o KORVANE3. #",
    "     #",
};

bool IsYesNo(std::uint8_t key) { return key == 'S' || key == 's' || key == 'N' || key == 'n'; }

}  // namespace

MainProgram::MainProgram(Pc& pc, std::span<const ProblemEntry> problems, TitleDriver title)
    : pc_(pc), problems_(problems), title_(title ? title : TitleSequence) {}

int MainProgram::Run() {
  pc_.SetSoundOn(true);
  pc_.SetColourOn(true);
  solved_marks_ = "12345";
  ShowOpeningPage();
  title_(pc_);
  for (;;) {
    ShowMenu();
    ReadMenuChoice();
    if (menu_choice_ == 0) {
      pc_.ClearScreen();
      return 0;
    }
    if (menu_choice_ == 6) {
      ShowRatoeiraLocked();
    } else {
      for (const ProblemEntry& entry : problems_) {
        if (entry.key - '0' == menu_choice_) entry.driver(pc_);
      }
    }
    if (AllSolved()) {
      ShowFinalScreen();
      return 0;
    }
  }
}

void MainProgram::ShowOpeningPage() {
  pc_.SetBackground(0);
  pc_.ClearScreen();
  pc_.SetColour(7);
  pc_.MoveTo(23, 0);
  pc_.Spaces(5);
  ShowCredit();
  pc_.NewLines(5);
  for (std::string_view text : kOpeningTexts) pc_.TypeLine(text);
  pc_.NewLines(3);
  pc_.SetColour(2);
  pc_.Write("VER. 96.01           QUERES SOM?  (S/N) ");
  pc_.SetSoundOn(AskYesNo());
  pc_.NewLines(1);
  pc_.Write("                     QUERES COR?  (S/N) ");
  pc_.SetColour(7);
  pc_.SetColourOn(AskYesNo());
  pc_.ClearScreen();
}

bool MainProgram::AskYesNo() {
  const auto targets = YesNoPromptTargets(pc_.CursorRow(), pc_.CursorColumn());
  do {
    menu_key_ = pc_.ReadCommandKey(targets);
  } while (!IsYesNo(menu_key_));
  return menu_key_ == 'S' || menu_key_ == 's';
}

void MainProgram::ShowCredit() {
  pc_.SetColour(9);
  pc_.Write(kCreditLine);
  pc_.NewLines(1);
  pc_.SetColour(7);
}

void MainProgram::ShowMenu() {
  pc_.ClearScreen();
  pc_.NewLines(23);
  pc_.SetColour(2);
  pc_.Write(" PROBLEMAS DISPONIVEIS:");
  pc_.NewLines(2);
  pc_.SetColour(7);
  for (const ProblemEntry& entry : problems_) {
    if (solved_marks_[entry.key - '1'] == 'x') continue;
    pc_.Write(entry.line);
    pc_.NewLines(1);
  }
  pc_.Write("  6 - Ratoeira");
  pc_.NewLines(1);
  pc_.Write("  0 - abandonar");
  pc_.NewLines(2);
  pc_.SetColour(2);
  pc_.Write("QUE QUERES? ");
  pc_.SetColour(7);
}

void MainProgram::ReadMenuChoice() {
  const auto targets = MenuTargets(problems_, solved_marks_, pc_.CursorRow());
  do {
    menu_key_ = pc_.ReadCommandKey(targets);
  } while (menu_key_ < '0' || menu_key_ > '6');
  menu_choice_ = menu_key_ - '0';
  if (menu_choice_ >= 1 && menu_choice_ <= 5) solved_marks_[menu_choice_ - 1] = 'x';
}

void MainProgram::ShowRatoeiraLocked() {
  pc_.ClearScreen();
  pc_.MoveTo(23, 0);
  pc_.NewLines(5);
  pc_.TypeLine("   Primeiro tens que acabar os outros problemas. #");
  pc_.NewLines(3);
  pc_.WaitKey();
  pc_.ClearScreen();
}

void MainProgram::ShowFinalScreen() {
  pc_.ClearScreen();
  pc_.MoveTo(23, 0);
  pc_.Spaces(5);
  ShowCredit();
  pc_.NewLines(5);
  for (std::string_view text : kFinalTexts) pc_.TypeLine(text);
  pc_.NewLines(3);
  pc_.WaitKey();
  pc_.ClearScreen();
}

}  // namespace problemas
