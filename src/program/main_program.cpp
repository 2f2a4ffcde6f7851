#include "program/main_program.hpp"

#include <array>

#include "platform/translation.hpp"
#include "program/program_targets.hpp"
#include "title/title_sequence.hpp"

namespace problemas {

namespace {

// The lines with words are translated where they are typed; the blank lines and the maker's name and
// town are the same in every language.
constexpr std::array<std::string_view, 7> kOpeningTexts = {
    // TRANSLATORS: the opening page's paragraph, its first line, typed from column 0 up to the "#" (not
    // shown); width 74, the paragraph's right margin, with the closing " #".
    Translatable("     Este programa serve para demonstrar aos nossos clientes que o nosso #"),
    // TRANSLATORS: the opening page's paragraph, its second line, from column 0; width 74 with the " #".
    Translatable("trabalho nao e' brincadeira. #"),
    "   #",
    "   #",
    // TRANSLATORS: the opening page's second paragraph, its first line, from column 0; width 74 with the
    // closing " #".
    Translatable("     O que se segue  sao alguns  dos problemas  que os nossos  criadores #"),
    // TRANSLATORS: the opening page's second paragraph, its second line, from column 0; width 74 with
    // the closing " #".
    Translatable("têm que resolver para entrar na nossa empresa. #"_cp437),
    "   #",
};

constexpr std::array<std::string_view, 13> kFinalTexts = {
    // TRANSLATORS: the final screen, after the last problem is solved; from column 0, width 74 with the
    // closing " #".
    Translatable("     Parabens!! #"),
    // TRANSLATORS: the final screen, from column 0; width 74 with the closing " #".
    Translatable("     Conseguiste resolver todos os problemas. #"),
    "   #",
    "   #",
    // TRANSLATORS: the final screen, from column 0, above the maker's address; width 74 with the
    // closing " #".
    Translatable("     Se souberes de problemas bons para estes programas escreve para: #"),
    "   #",
    "     TelBrix Corporation #",
    // TRANSLATORS: the final screen, the maker's address (a post office box), from column 0; width 74
    // with the closing " #".
    Translatable("     Apartado 1996 #"),
    "     4000 Porto #",
    "     Portugal #",
    "     #",
    // TRANSLATORS: the final screen's last line, from column 0; width 74 with the closing " #".
    Translatable("     Ja' esta' disponivel o KORVANE3. #"),
    "     #",
};

// The pages below are written from the row above the bottom one, and their line breaks scroll them up.
constexpr int kPageStartRow = TextScreen::kRows - 2;
// The opening questions stand behind the version, from this column.
constexpr std::string_view kVersion = "VER. 96.01";
constexpr int kQuestionColumn = 21;

}  // namespace

// A null title driver selects TitleSequence.
MainProgram::MainProgram(Pc& pc, std::span<const ProblemEntry> problems, TitleDriver title)
    : pc_(pc), problems_(problems), title_(title ? title : TitleSequence) {}

int MainProgram::Run(RunMemory* memory, RunStart start) {
  memory_ = memory;
  // SoundOn is true from the Pc's start; it is set only by the player's answer (or the remembered one),
  // which the speaker hears of (a card that cannot be had is told then, to a player who wants sound).
  pc_.SetColourOn(true);
  solved_marks_ = "12345";
  if (start != RunStart::kContinued || !Resume()) {
    ShowOpeningPage();
    Remember();
    title_(pc_);
  } else if (AllSolved()) {
    // Solved across runs that each left some: the ending they add up to.
    ShowFinalScreen();
    if (memory_ != nullptr) memory_->Forget();
    return 0;
  }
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
        // A problem left for the menu keeps the mark it had before it was chosen.
        if (entry.key - '0' == menu_choice_ && entry.driver(pc_) == ProblemEnd::kLeft) {
          solved_marks_[menu_choice_ - 1] = mark_before_choice_;
        }
      }
    }
    Remember();
    if (AllSolved()) {
      ShowFinalScreen();
      if (memory_ != nullptr) memory_->Forget();
      return 0;
    }
  }
}

bool MainProgram::Resume() {
  const std::optional<RememberedRun> remembered = memory_ != nullptr ? memory_->Recall() : std::nullopt;
  if (!remembered) return false;
  // The colours the opening page leaves, so that a game without colour stays light grey on black.
  pc_.SetBackground(colour::kBlack);
  pc_.SetColour(colour::kLightGrey);
  pc_.SetSoundOn(remembered->sound_on);
  pc_.SetColourOn(remembered->colour_on);
  solved_marks_ = remembered->solved_marks;
  return true;
}

void MainProgram::Remember() {
  if (memory_ != nullptr) memory_->Record({solved_marks_, pc_.SoundOn(), pc_.ColourOn()});
}

void MainProgram::ShowOpeningPage() {
  pc_.SetBackground(colour::kBlack);
  pc_.ClearScreen();
  pc_.SetColour(colour::kLightGrey);
  WriteCreditPage(kOpeningTexts);
  pc_.SetColour(colour::kGreen);
  pc_.Write(kVersion);
  pc_.Spaces(kQuestionColumn - static_cast<int>(kVersion.size()));
  // TRANSLATORS: the opening page's first question, row 24 from column 21; width 19. It must end in
  // the answer letters as "(S/N) " does, the cursor behind them.
  pc_.Write(Translate("QUERES SOM?  (S/N) "));
  pc_.SetSoundOn(AskYesNo());
  pc_.NewLines(1);
  pc_.Spaces(kQuestionColumn);
  // TRANSLATORS: the opening page's second question, under the first, row 24 from column 21; width
  // 19. It must end in the answer letters as "(S/N) " does, the cursor behind them.
  pc_.Write(Translate("QUERES COR?  (S/N) "));
  pc_.SetColour(colour::kLightGrey);
  pc_.SetColourOn(AskYesNo());
  pc_.ClearScreen();
}

bool MainProgram::AskYesNo() {
  const auto targets = YesNoPromptTargets(pc_.CursorRow(), pc_.CursorColumn());
  do {
    menu_key_ = pc_.ReadCommandKey(targets);
  } while (!IsYesKey(menu_key_) && !IsNoKey(menu_key_));
  return IsYesKey(menu_key_);
}

void MainProgram::WriteCreditPage(std::span<const std::string_view> lines) {
  pc_.MoveTo(kPageStartRow, 0);
  pc_.Spaces(5);
  pc_.SetColour(colour::kLightBlue);
  pc_.Write(kCreditLine);
  pc_.NewLines(1);
  pc_.SetColour(colour::kLightGrey);
  pc_.NewLines(5);
  for (std::string_view line : lines) pc_.TypeLine(Translate(line));
  pc_.NewLines(3);
}

void MainProgram::ShowMenu() {
  pc_.ClearScreen();
  pc_.NewLines(23);
  pc_.SetColour(colour::kGreen);
  // TRANSLATORS: the menu's heading, from column 0 above the problems' lines; width 40.
  pc_.Write(Translate(" PROBLEMAS DISPONIVEIS:"));
  pc_.NewLines(2);
  pc_.SetColour(colour::kLightGrey);
  for (const ProblemEntry& entry : problems_) {
    if (solved_marks_[entry.key - '1'] == 'x') continue;
    pc_.Write(Translate(entry.line));
    pc_.NewLines(1);
  }
  // TRANSLATORS: the menu's sixth entry (a problem locked until the other five are solved), from column
  // 0; width 40. Its "6" stays where it is, the key that chooses it.
  pc_.Write(Translate("  6 - Ratoeira"));
  pc_.NewLines(1);
  // TRANSLATORS: the menu's entry that ends the game, from column 0; width 40. Its "0" stays where it
  // is, the key that chooses it.
  pc_.Write(Translate("  0 - abandonar"));
  pc_.NewLines(2);
  pc_.SetColour(colour::kGreen);
  // TRANSLATORS: the menu's prompt, on the bottom row from column 0, the cursor behind it; width 40.
  pc_.Write(Translate("QUE QUERES? "));
  pc_.SetColour(colour::kLightGrey);
}

void MainProgram::ReadMenuChoice() {
  const auto targets = MenuTargets(problems_, solved_marks_, pc_.CursorRow());
  do {
    menu_key_ = pc_.ReadCommandKey(targets);
  } while (menu_key_ < '0' || menu_key_ > '6');
  menu_choice_ = menu_key_ - '0';
  if (menu_choice_ >= 1 && menu_choice_ <= 5) {
    mark_before_choice_ = solved_marks_[menu_choice_ - 1];
    solved_marks_[menu_choice_ - 1] = 'x';
  }
}

void MainProgram::ShowRatoeiraLocked() {
  pc_.ClearScreen();
  pc_.MoveTo(kPageStartRow, 0);
  pc_.NewLines(5);
  // TRANSLATORS: the page of the menu's sixth entry while it is locked, row 20 typed from column 0 up
  // to the "#" (not shown); width 74 with the closing " #".
  pc_.TypeLine(Translate("   Primeiro tens que acabar os outros problemas. #"));
  pc_.NewLines(3);
  pc_.WaitKey();
  pc_.ClearScreen();
}

// Waits for a key before clearing, so the text stays up until the player has read it; Run returns
// right after.
void MainProgram::ShowFinalScreen() {
  pc_.ClearScreen();
  WriteCreditPage(kFinalTexts);
  pc_.WaitKey();
  pc_.ClearScreen();
}

}  // namespace problemas
