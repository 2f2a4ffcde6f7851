#include "problems/travessia/travessia.hpp"

#include <array>
#include <string_view>

#include "problems/travessia/travessia_driver.hpp"
#include "problems/travessia/travessia_targets.hpp"

namespace problemas {

namespace {

constexpr std::array<std::string_view, 6> kPageLines = {
    ">TENS UM PAI E DOIS FILHOS.",
    " TRANSPORTA-OS PARA A OUTRA MARGEM...",
    "",
    ">YOU HAVE A FATHER AND TWO SONS.",
    " CROSS THE RIVER...",
    "",
};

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
      if (!crossing_.BoatOverloaded) crossing_.CrossRiver();
    } while (!crossing_.BoatOverloaded && !crossing_.RiverSolved);
  } while (!crossing_.RiverSolved);
}

void TravessiaDriver::ShowTravessiaPage() {
  // Written from the bottom row: the 24 line breaks scroll whatever was on the screen away.
  pc_.MoveTo(23, 0);
  pc_.SetBackground(colour::kBlack);
  pc_.NewLines(24);
  pc_.SetColour(colour::kGreen);
  pc_.Write(">TRAVESSIA");
  pc_.NewLines(1);
  pc_.NewLines(2);
  pc_.SetColour(colour::kLightGrey);
  for (std::string_view line : kPageLines) {
    pc_.Write(line);
    pc_.NewLines(1);
  }
  pc_.SetColour(colour::kGreen);
  pc_.Write("PRIME UMA TECLA ");
  pc_.WaitKey();
  pc_.SetColour(colour::kLightGrey);
  pc_.ClearScreen();
}

void TravessiaDriver::AskPrompt(std::string_view prompt) {
  pc_.MoveTo(kMessageRow, kPromptColumn);
  pc_.Write(prompt);
  key_ = pc_.ReadCommandKey(
      TravessiaTargets(crossing_, prompt == kLoadPrompt ? TurnPhase::kLoading : TurnPhase::kUnloading));
}

// Unloading comes first and only then loading, so nobody leaves the boat once loading has begun. Any key but
// a person's ends the phase; an empty boat never crosses unless everybody has arrived.
void TravessiaDriver::LoadBoat() {
  do {
    key_ = '1';
    while (!crossing_.BoatEmpty() && IsPersonKey(key_)) {
      AskPrompt(kUnloadPrompt);
      if (IsPersonKey(key_)) crossing_.TakeOutOfBoat(key_);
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
    pc_.WaitKey();
  }
  if (crossing_.Overloaded()) {
    crossing_.BoatOverloaded = true;
    pc_.MoveTo(kMessageRow, 0);
    pc_.Write(kOverloadMessage);
    pc_.WaitKey();
  }
  pc_.MoveTo(kMessageRow, 0);
  pc_.Spaces(80);
}

void RunTravessia(Pc& pc) { TravessiaDriver(pc).Run(); }

}  // namespace problemas
