#include "problems/travessia/travessia.hpp"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "pc/pages.hpp"
#include "problems/travessia/travessia_driver.hpp"
#include "problems/travessia/travessia_targets.hpp"

namespace problemas {

namespace {

constexpr std::array<std::string_view, 2> kPortugueseLines = {
    // TRANSLATORS: the instruction page's first line, from column 0, width 79; the original's English
    // lines (">YOU HAVE A FATHER AND TWO SONS.") follow on the page.
    Translatable(">TENS UM PAI E DOIS FILHOS."),
    // TRANSLATORS: the instruction page's second line, from column 0, width 79.
    Translatable(" TRANSPORTA-OS PARA A OUTRA MARGEM..."),
};
constexpr std::array<std::string_view, 2> kEnglishLines = {
    ">YOU HAVE A FATHER AND TWO SONS.",
    " CROSS THE RIVER...",
};
// Written at once, not typed.
// TRANSLATORS: the instruction page's title, from column 0, width 79.
constexpr InstructionPage kTravessiaPage{.title = Translatable(">TRAVESSIA"),
                                         .portuguese = kPortugueseLines,
                                         .english = kEnglishLines,
                                         .lines_between = 1,
                                         .lines_before_prompt = 1,
                                         .typed = false};

// Both prompts are as long as each other, so each covers the other.
// TRANSLATORS: row 9, column 5, width 22, padded with blanks to 22: the next prompt ("QUE PONHO NO
// BARCO ?") is written over it, and it over that one, so both must be as long as each other.
constexpr std::string_view kUnloadPrompt = Translatable("QUE TIRO DO BARCO ?   ");
// TRANSLATORS: row 9, column 5, width 22, padded with blanks to 22, as long as "QUE TIRO DO BARCO ?"
// (padded), which it covers and which covers it.
constexpr std::string_view kLoadPrompt = Translatable("QUE PONHO NO BARCO ?  ");
static_assert(kUnloadPrompt.size() == 22 && kLoadPrompt.size() == 22);

// A verdict's words, a gap of two blanks or more, and the key prompt.
// TRANSLATORS: row 9, column 0, width 34, padded with blanks to 34: the words, a gap of at least two
// blanks, the key prompt from column 18, the cursor behind it.
constexpr std::string_view kSolvedMessage = Translatable("PARABENS!!        PRIME UMA TECLA ");
// TRANSLATORS: row 9, column 0, width 54, padded with blanks to 54: the words, a gap of at least two
// blanks, the key prompt from column 38, the cursor behind it.
constexpr std::string_view kOverloadMessage = Translatable("PESO A MAIS! TENTA OUTRA VEZ.         PRIME UMA TECLA ");
static_assert(kSolvedMessage.size() == 34 && kOverloadMessage.size() == 54);

// 0-based screen row and column of the prompts and the verdicts.
constexpr int kMessageRow = 9;
constexpr int kPromptColumn = 5;

bool IsPersonKey(std::uint8_t key) { return key >= '1' && key <= '3'; }

void WriteMessage(Pc& pc, std::string_view message) {
  pc.MoveTo(kMessageRow, 0);
  pc.Write(Translate(message));
}

// The key wait after a message on the message row, which declares the verdict: the words before the gap,
// not the key prompt after it.
// The key before it was the Space that ended a phase, which moved nobody: the scene stands as last told.
void WaitKeyAfterMessage(Pc& pc, std::string_view original_message) {
  const std::string_view message = Translate(original_message);
  std::vector<PointerTarget> verdict;
  AddVerdictTarget(verdict, kMessageRow, 0, message.substr(0, message.find("  ")));
  pc.WaitKey(verdict);
}

}  // namespace

ProblemEnd TravessiaDriver::Run() { return PlayAttempts(pc_, *this); }

void TravessiaDriver::StartAttempt() {
  crossing_.ResetCrossing();
  crossing_.DrawRiver();
  crossing_.CrossRiver();
}

MoveResult TravessiaDriver::PlayMove() {
  LoadBoat();
  if (crossing_.Solved()) return MoveResult::kFinished;
  const bool overloaded = crossing_.Overloaded();
  if (overloaded) {
    WriteMessage(pc_, kOverloadMessage);
    WaitKeyAfterMessage(pc_, kOverloadMessage);
  }
  WipeMessageRow();
  if (overloaded) return MoveResult::kRetry;
  crossing_.CrossRiver();
  just_crossed_ = true;
  return MoveResult::kGoOn;
}

void TravessiaDriver::ShowSolved() {
  WriteMessage(pc_, kSolvedMessage);
  pc_.Fanfare();
  WaitKeyAfterMessage(pc_, kSolvedMessage);
  WipeMessageRow();
  // The empty boat goes back once more before the menu returns.
  crossing_.CrossRiver();
  just_crossed_ = true;
}

PromptPlace TravessiaDriver::AttemptPrompt() const { return {kMessageRow, 0}; }

void TravessiaDriver::WipeMessageRow() {
  pc_.MoveTo(kMessageRow, 0);
  pc_.Spaces(80);
}

RulesPage TravessiaDriver::Rules() const {
  const std::string son = std::to_string(kSonWeightKg);
  const std::string father = std::to_string(kFatherWeightKg);
  const std::string most = std::to_string(kBoatCapacityKg);
  const std::string sons = std::to_string(2 * kSonWeightKg);
  const std::string father_and_son = std::to_string(kFatherWeightKg + kSonWeightKg);
  // The two questions of a turn, as the screen asks them in this language.
  const auto question = [](std::string_view prompt) {
    const std::string_view asked = Translate(prompt);
    return std::string(asked.substr(0, asked.find_last_not_of(' ') + 1));
  };
  // TRANSLATORS: the lines of a rules page (F1): each from column 0, 79 wide at most once filled
  // ({1}, {2}... are numbers, and the turn's two questions as the screen asks them).
  return {
      Translatable("     > TRAVESSIA: REGRAS E TECLAS"),
      {
          {Translatable("     > Um pai ({1} Kg) e dois filhos ({2} Kg cada um) têm que passar o rio."_cp437),
           {father, son}},
          {Translatable("       O barco leva no máximo {1} Kg: os dois filhos juntos pesam {2} Kg,"_cp437),
           {most, sons}},
          {Translatable("       o pai com um filho {1} Kg. Com mais de {2} Kg no barco, tudo"), {father_and_son, most}},
          {Translatable("       recomeça do início."_cp437)},
          {Translatable("       Cada vez tem dois passos: primeiro tira-se quem se quiser do barco")},
          {Translatable("       ({1}), depois poe-se gente no barco"), {question(kUnloadPrompt)}},
          {Translatable("       ({1}); depois o barco atravessa, nunca vazio."), {question(kLoadPrompt)}},
          {Translatable("       1,2,3 - filho 1, filho 2, pai     outra tecla (SPACE) - passo seguinte")},
      },
  };
}

void TravessiaDriver::ShowTravessiaPage() {
  ShowInstructionPage(pc_, kTravessiaPage);
  pc_.SetColour(colour::kLightGrey);
  pc_.ClearScreen();
}

void TravessiaDriver::AskPrompt(std::string_view prompt) {
  pc_.MoveTo(kMessageRow, kPromptColumn);
  pc_.Write(Translate(prompt));
  key_ = pc_.ReadCommandKey(refusal_.With(TravessiaTargets(
      crossing_, prompt == kLoadPrompt ? TurnPhase::kLoading : TurnPhase::kUnloading, just_crossed_, stepped_out_)));
  just_crossed_ = false;
  stepped_out_ = 0;
}

// Unloading comes first and only then loading, so nobody leaves the boat once loading has begun. Any key but
// a person's ends the phase; an empty boat never crosses unless everybody has arrived.
void TravessiaDriver::LoadBoat() {
  do {
    key_ = '1';
    while (!crossing_.BoatEmpty() && IsPersonKey(key_)) {
      AskPrompt(kUnloadPrompt);
      if (IsPersonKey(key_)) {
        if (crossing_.TakeOutOfBoat(key_)) {
          stepped_out_ = key_ - '0';
        } else {
          refusal_.Tell(TravessiaRefusalPhrase(key_ - '0', TurnPhase::kUnloading));
        }
      }
    }
    key_ = '1';
    while (!crossing_.BankAtBoatEmpty() && IsPersonKey(key_)) {
      AskPrompt(kLoadPrompt);
      if (IsPersonKey(key_) && !crossing_.PutInBoat(key_)) {
        refusal_.Tell(TravessiaRefusalPhrase(key_ - '0', TurnPhase::kLoading));
      }
    }
  } while (crossing_.BoatEmpty() && !crossing_.Solved());
}

ProblemEnd RunTravessia(Pc& pc) { return TravessiaDriver(pc).Run(); }

}  // namespace problemas
