#include "pc/attempt_loop.hpp"

namespace problemas {

namespace {

// Unwinds from the key read where the player said yes to the loop, whatever screen asked.
struct LeftForMenu {};

const PointerTarget kAnywhereReturns[] = {{kWholeScreen, " "}};

// F1 and F2 on a problem's screens. Both read their key quietly, as no key of the game: no click, no beep,
// no wait, so that the screen, the tones and the clock go on as if neither had been pressed.
class ProblemKeys final : public ExtendedKeyHandler {
 public:
  ProblemKeys(Pc& pc, const AttemptSteps& steps) : pc_(pc), steps_(steps) { pc_.SetExtendedKeyHandler(this); }
  ~ProblemKeys() { pc_.SetExtendedKeyHandler(nullptr); }
  ProblemKeys(const ProblemKeys&) = delete;
  ProblemKeys& operator=(const ProblemKeys&) = delete;

  bool Take(std::uint8_t scan_code) override {
    if (scan_code == kRulesKeyScanCode) {
      ShowRules();
      return true;
    }
    if (scan_code == kMenuKeyScanCode) {
      AskBackToMenu();
      return true;
    }
    return false;
  }

  PromptPlace prompt = kInstructionPagePrompt;

 private:
  void ShowRules() {
    const TextScreen covered = pc_.SaveScreen();
    ShowRulesPage(pc_, steps_.Rules());
    pc_.ReadKeystroke(kAnywhereReturns);
    pc_.RestoreScreen(covered);
  }

  void AskBackToMenu() {
    const TextScreen covered = pc_.SaveScreen();
    // The rest of the prompt's row, short of the bottom row's last cell, which would scroll the screen.
    const bool bottom = prompt.row == TextScreen::kRows - 1;
    pc_.MoveTo(prompt.row, prompt.column);
    pc_.Spaces(TextScreen::kColumns - prompt.column - (bottom ? 1 : 0));
    pc_.MoveTo(prompt.row, prompt.column);
    pc_.Write(Translate(kBackToMenuQuestion));
    const Keystroke answer = pc_.ReadKeystroke(YesNoPromptTargets(pc_.CursorRow(), pc_.CursorColumn()));
    if (IsYesKey(answer.byte)) throw LeftForMenu{};
    pc_.RestoreScreen(covered);
  }

  Pc& pc_;
  const AttemptSteps& steps_;
};

}  // namespace

ProblemEnd PlayAttempts(Pc& pc, AttemptSteps& steps) {
  ProblemKeys keys(pc, steps);
  try {
    for (;;) {
      keys.prompt = kInstructionPagePrompt;
      steps.ShowPage();
      keys.prompt = steps.AttemptPrompt();
      steps.StartAttempt();
      MoveResult result = MoveResult::kGoOn;
      while (result == MoveResult::kGoOn) result = steps.PlayMove();
      if (result == MoveResult::kFinished && steps.JudgeAttempt() == Verdict::kSolved) break;
    }
  } catch (const LeftForMenu&) {
    return ProblemEnd::kLeft;
  }
  try {
    steps.ShowSolved();
  } catch (const LeftForMenu&) {
    // Solved all the same: the player only skips what the banner still had to show.
  }
  return ProblemEnd::kSolved;
}

}  // namespace problemas
