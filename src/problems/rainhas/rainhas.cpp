#include "problems/rainhas/rainhas.hpp"

#include <cassert>
#include <cstdint>

#include "problems/rainhas/rainhas_driver.hpp"
#include "problems/rainhas/rainhas_targets.hpp"

namespace problemas {

namespace {

// The least number of queens that dominates the board; the player is never told it.
constexpr int kQueensNeeded = 5;

// Keys as the key read leaves them: lower case folded to capitals, ESC folded to "0".
constexpr std::uint8_t kAbortKey = '0';
constexpr std::uint8_t kToggleKey = ' ';
constexpr std::uint8_t kUpKey = 'D';
constexpr std::uint8_t kDownKey = 'C';
constexpr std::uint8_t kLeftKey = 'O';
constexpr std::uint8_t kRightKey = 'P';

bool IsQueenKey(std::uint8_t key) {
  return key == kAbortKey || key == kToggleKey || key == kUpKey || key == kDownKey || key == kLeftKey ||
         key == kRightKey;
}

}  // namespace

void Rainhas::Run() {
  for (;;) {
    ShowRainhasPage();
    StartRainhasAttempt();
    do {
      ReadQueenKey();
      ApplyQueenKey();
    } while (queen_board_.FreeCount() != 0 && !RainhasRetry());
    JudgeRainhasAttempt();
    if (queen_board_.FreeCount() == 0 && QueenCount() == kQueensNeeded) break;
  }
  ShowRainhasSolved();
}

void Rainhas::ShowRainhasPage() {
  pc_.SetBackground(colour::kBlack);
  pc_.ClearScreen();
  pc_.SetColour(colour::kGreen);
  pc_.MoveTo(23, 0);
  pc_.TypeLine("     > RAINHAS #");
  pc_.NewLines(2);
  pc_.SetColour(colour::kLightGrey);
  pc_.TypeLine("     > O ataque das rainhas. #");
  pc_.TypeLine("       Domina o tabuleiro com o minimo numero de rainhas. #");
  pc_.NewLines(2);
  pc_.SetColour(colour::kLightGrey);
  pc_.TypeLine("     > The attack of the killer queens. #");
  pc_.TypeLine("       The queens must attack all the board. #");
  pc_.NewLines(2);
  pc_.SetColour(colour::kGreen);
  pc_.TypeText("PRIME UMA TECLA #");
  pc_.WaitKey();
  pc_.SetColour(colour::kLightGrey);
}

void Rainhas::StartRainhasAttempt() {
  rainhas_retry_ = false;
  queen_board_.Clear();
  pc_.ClearScreen();
  pc_.SetColour(colour::kGreen);
  pc_.SetBackground(colour::kBlue);
  pc_.MoveTo(23, 0);
  pc_.Spaces(80);
  pc_.MoveTo(23, 0);
  pc_.Spaces(3);
  pc_.Write("◄,►,▲,▼"_cp437);
  pc_.Write(" - SELECCIONAR     SPACE - INSERIR/RETIRAR     ESC - ABORTAR");
  pc_.SetBackground(colour::kBlack);
  for (int row = 1; row <= QueenBoard::kSize; ++row) {
    for (int column = 1; column <= QueenBoard::kSize; ++column) queen_board_.DrawQueenSquare(row, column);
  }
  selected_row_ = 1;
  selected_col_ = 1;
  queen_count_ = 0;
}

void Rainhas::ReadQueenKey() {
  do {
    pc_.MoveTo(2 * SelectedRow() - 1, 4 * SelectedCol() + 17);
    std::uint8_t key = pc_.ReadCommandKey(RainhasTargets(SelectedRow(), SelectedCol()));
    if (key > 'Z') key = static_cast<std::uint8_t>(key - 32);
    if (key == kEscape) key = kAbortKey;
    last_key_ = key;
  } while (!IsQueenKey(last_key_));
}

void Rainhas::ApplyQueenKey() {
  switch (last_key_) {
    case kAbortKey:
      rainhas_retry_ = true;
      break;
    case kToggleKey:
      if (queen_board_.Square(SelectedRow(), SelectedCol()) == kQueenSquare) {
        queen_board_.RemoveQueen(SelectedRow(), SelectedCol());
        --queen_count_;
      } else {
        queen_board_.PlaceQueen(SelectedRow(), SelectedCol(), true);
        ++queen_count_;
      }
      break;
    case kUpKey:
      if (selected_row_ > 1) --selected_row_;
      break;
    case kDownKey:
      if (selected_row_ < QueenBoard::kSize) ++selected_row_;
      break;
    case kLeftKey:
      if (selected_col_ > 1) --selected_col_;
      break;
    case kRightKey:
      if (selected_col_ < QueenBoard::kSize) ++selected_col_;
      break;
    default:
      assert(false && "ReadQueenKey accepts only the six queen keys");
  }
  // The trailing blank of each label wipes the digit left over when a count gets shorter.
  pc_.MoveTo(0, 0);
  pc_.WriteNumber(QueenCount());
  pc_.Write(" RAINHAS ");
  pc_.MoveTo(2, 0);
  pc_.WriteNumber(queen_board_.FreeCount());
  pc_.Write(" LIVRES ");
}

void Rainhas::JudgeRainhasAttempt() {
  if (QueenCount() <= kQueensNeeded) return;
  pc_.MoveTo(21, 19);
  pc_.Write("###**=-- DEMASIADAS RAINHAS --=**###");
  pc_.MoveTo(22, 19);
  pc_.Write("                     tenta novamente");
  pc_.WaitKey();
}

void Rainhas::ShowRainhasSolved() {
  pc_.MoveTo(21, 19);
  pc_.Write("###**=- CONSEGUISTE! PARABENS! -=**###");
  pc_.Fanfare();
  pc_.WaitKey();
}

void RunRainhas(Pc& pc) { Rainhas(pc).Run(); }

}  // namespace problemas
