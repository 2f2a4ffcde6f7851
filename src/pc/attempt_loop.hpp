#pragma once
// The play loop that the five problems share: the instruction page, an attempt, its moves one by one, the
// verdict, and another attempt until one is solved. Each problem supplies its own steps. On every screen of
// a problem two keys of ours act over the screen, never into it: F1 shows the problem's rules page and F2
// asks whether to go back to the menu; both give back exactly the screen and the state they found.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "pc/pages.hpp"
#include "pc/pc.hpp"
#include "platform/keyboard.hpp"

namespace problemas {

// F1 and F2: the PC gives 0, then 59 or 60. A player of the original would not press them by chance (it
// read them as ";" and "<", which every prompt of a problem ignores or takes as a key of no meaning).
inline constexpr std::uint8_t kRulesKeyScanCode = scan::kF1;
inline constexpr std::uint8_t kMenuKeyScanCode = scan::kF1 + 1;

// TRANSLATORS: asked on a problem's prompt row; it must end in the answer letters as "(S/N) " does,
// the cursor behind them.
inline constexpr std::string_view kBackToMenuQuestion = Translatable("VOLTAR AO MENU? (S/N) ");

// How a problem's run ended: solved (the menu's mark holds), or left for the menu by the player.
enum class ProblemEnd { kSolved, kLeft };

// What one move leaves of an attempt: play goes on; the attempt has come to its end and is to be judged;
// or it is over without success (abandoned, or a limit passed), and another attempt follows.
enum class MoveResult { kGoOn, kFinished, kRetry };
// The judgement of a finished attempt.
enum class Verdict { kSolved, kRetry };

// Where a screen's prompt stands, 0-based: the back-to-menu question is asked there.
struct PromptPlace {
  int row = 0;
  int column = 0;
};
// The instruction pages' "PRIME UMA TECLA ", on the bottom row.
inline constexpr PromptPlace kInstructionPagePrompt{TextScreen::kRows - 1, 0};

// A move or a choice the rules refused. The screen shows nothing of it and goes on asking; a player who
// hears the screen is told it as a verdict ("casa 5 vazia") by the next key read, once.
class Refusal {
 public:
  void Tell(std::string phrase) { phrase_ = std::move(phrase); }
  // The next read's targets, with the refusal among them as a verdict of words and no cells.
  std::vector<PointerTarget> With(std::vector<PointerTarget> targets) {
    if (!phrase_.empty()) targets.push_back({{0, 0, -1, -1}, "", std::exchange(phrase_, {}), TargetRole::kVerdict});
    return targets;
  }

 private:
  std::string phrase_;
};

// A problem's steps, in the order the loop calls them.
class AttemptSteps {
 public:
  // The instruction page and its key.
  virtual void ShowPage() = 0;
  // Fresh state for an attempt, and its screen.
  virtual void StartAttempt() = 0;
  // Reads one move and carries it out, with whatever the rules show of it.
  virtual MoveResult PlayMove() = 0;
  // The verdict on an attempt whose move came to kFinished; a refusal shows its own banner.
  virtual Verdict JudgeAttempt() { return Verdict::kSolved; }
  // The success banner and its key.
  virtual void ShowSolved() = 0;

  // The rules page that F1 shows, its figures taken from the rules themselves.
  virtual RulesPage Rules() const = 0;
  // Where the prompts of an attempt stand (the verdicts' key waits ask there as well).
  virtual PromptPlace AttemptPrompt() const = 0;

 protected:
  ~AttemptSteps() = default;
};

// Plays attempts until one is solved, or until the player goes back to the menu with F2 and "S" from any
// screen of the problem. F2 at the success banner leaves it as solved.
ProblemEnd PlayAttempts(Pc& pc, AttemptSteps& steps);

}  // namespace problemas
