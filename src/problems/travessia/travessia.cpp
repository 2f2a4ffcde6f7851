#include "problems/travessia/travessia.hpp"

#include <array>
#include <string_view>
#include <vector>

#include "pc/pages.hpp"
#include "problems/travessia/travessia_driver.hpp"
#include "problems/travessia/travessia_targets.hpp"

namespace problemas {

namespace {

constexpr std::array<std::string_view, 2> kPortugueseLines = {
    ">TENS UM PAI E DOIS FILHOS.",
    " TRANSPORTA-OS PARA A OUTRA MARGEM...",
};
constexpr std::array<std::string_view, 2> kEnglishLines = {
    ">YOU HAVE A FATHER AND TWO SONS.",
    " CROSS THE RIVER...",
};
// Written at once, not typed.
constexpr InstructionPage kTravessiaPage{.title = ">TRAVESSIA",
                                         .portuguese = kPortugueseLines,
                                         .english = kEnglishLines,
                                         .lines_between = 1,
                                         .lines_before_prompt = 1,
                                         .typed = false};

// Both prompts are as long as each other, so each covers the other.
constexpr std::string_view kUnloadPrompt = "QUE TIRO DO BARCO ?   ";
constexpr std::string_view kLoadPrompt = "QUE PONHO NO BARCO ?  ";
static_assert(kUnloadPrompt.size() == 22 && kLoadPrompt.size() == 22);

constexpr std::string_view kSolvedMessage = "PARABENS!!        PRIME UMA TECLA ";
constexpr std::string_view kOverloadMessage = "PESO A MAIS! TENTA OUTRA VEZ.         PRIME UMA TECLA ";
static_assert(kSolvedMessage.size() == 34 && kOverloadMessage.size() == 54);

// 0-based screen row and column of the prompts and the verdicts.
constexpr int kMessageRow = 9;
constexpr int kPromptColumn = 5;

bool IsPersonKey(std::uint8_t key) { return key >= '1' && key <= '3'; }

// A message on the message row, then its key wait, which declares the verdict: the words before the gap,
// not the key prompt after it.
// The key before it was the Space that ended a phase, which moved nobody: the scene stands as last told.
void WaitKeyAfterMessage(Pc& pc, std::string_view message) {
  std::vector<PointerTarget> verdict;
  AddVerdictTarget(verdict, kMessageRow, 0, message.substr(0, message.find("  ")));
  pc.WaitKey(verdict);
}

}  // namespace

void TravessiaDriver::Run() {
  do {
    crossing_.ResetCrossing();
    ShowTravessiaPage();
    crossing_.DrawRiver();
    crossing_.CrossRiver();
    do {
      LoadBoat();
      CheckCrossing();
      // After the success verdict too: the empty boat goes back once more before the menu returns.
      if (!crossing_.BoatOverloaded) {
        crossing_.CrossRiver();
        just_crossed_ = true;
      }
    } while (!crossing_.BoatOverloaded && !crossing_.RiverSolved);
  } while (!crossing_.RiverSolved);
}

void TravessiaDriver::ShowTravessiaPage() {
  ShowInstructionPage(pc_, kTravessiaPage);
  pc_.SetColour(colour::kLightGrey);
  pc_.ClearScreen();
}

void TravessiaDriver::AskPrompt(std::string_view prompt) {
  pc_.MoveTo(kMessageRow, kPromptColumn);
  pc_.Write(prompt);
  key_ = pc_.ReadCommandKey(TravessiaTargets(
      crossing_, prompt == kLoadPrompt ? TurnPhase::kLoading : TurnPhase::kUnloading, just_crossed_, stepped_out_));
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
        const bool aboard = crossing_.Places[Crossing::kBoat][key_ - '0'] == 'X';
        crossing_.TakeOutOfBoat(key_);
        if (aboard) stepped_out_ = key_ - '0';
      }
    }
    key_ = '1';
    while (!crossing_.BankAtBoatEmpty() && IsPersonKey(key_)) {
      AskPrompt(kLoadPrompt);
      if (IsPersonKey(key_)) crossing_.PutInBoat(key_);
    }
  } while (crossing_.BoatEmpty() && !crossing_.Solved());
}

void TravessiaDriver::CheckCrossing() {
  if (crossing_.Solved()) {
    crossing_.RiverSolved = true;
    pc_.MoveTo(kMessageRow, 0);
    pc_.Write(kSolvedMessage);
    pc_.Fanfare();
    WaitKeyAfterMessage(pc_, kSolvedMessage);
  }
  if (crossing_.Overloaded()) {
    crossing_.BoatOverloaded = true;
    pc_.MoveTo(kMessageRow, 0);
    pc_.Write(kOverloadMessage);
    WaitKeyAfterMessage(pc_, kOverloadMessage);
  }
  pc_.MoveTo(kMessageRow, 0);
  pc_.Spaces(80);
}

void RunTravessia(Pc& pc) { TravessiaDriver(pc).Run(); }

}  // namespace problemas
