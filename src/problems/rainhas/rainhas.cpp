/*
 * Plays attempts at covering the board with queens until one succeeds with exactly five. Each
 * attempt shows the instructions, resets the board and then alternates between reading a key and
 * applying it, until no square is free or the player aborts. The board tracks attacked and free
 * squares, while the driver keeps the selection and the queen count. Judging comes after the key
 * loop, so a sixth queen doesn't end an attempt by itself.
 */
#include "problems/rainhas/rainhas.hpp"

#include <array>
#include <cassert>
#include <cstdint>
#include <string_view>
#include <vector>

#include "pc/pages.hpp"
#include "problems/rainhas/rainhas_driver.hpp"
#include "problems/rainhas/rainhas_targets.hpp"

namespace problemas {

namespace {

// The least number of queens that dominates the board; the player is never told it.
constexpr int kQueensNeeded = 5;

constexpr std::uint8_t kToggleKey = ' ';

constexpr std::array<std::string_view, 2> kPortugueseLines = {
    "     > O ataque das rainhas. #",
    "       Domina o tabuleiro com o minimo numero de rainhas. #",
};
constexpr std::array<std::string_view, 2> kEnglishLines = {
    "     > The attack of the killer queens. #",
    "       The queens must attack all the board. #",
};
constexpr InstructionPage kRainhasPage{"     > RAINHAS #", kPortugueseLines, kEnglishLines};

// On screen rows 21 and 22, under the board.
constexpr Banner kTooManyQueens{21, 19, "###**=-- DEMASIADAS RAINHAS --=**###", "                     tenta novamente"};
// On row 21 alone.
constexpr std::string_view kRainhasSolved = "###**=- CONSEGUISTE! PARABENS! -=**###";

// Each key accepted here needs a case in ApplyQueenKey, whose default asserts.
bool IsQueenKey(std::uint8_t key) {
  return key == command::kAbort || key == kToggleKey || key == command::kUp || key == command::kDown ||
         key == command::kLeft || key == command::kRight;
}

}  // namespace

void RainhasDriver::Run() {
  for (;;) {
    ShowRainhasPage();
    StartRainhasAttempt();
    do {
      ReadQueenKey();
      ApplyQueenKey();
    } while (queen_board_.FreeCount() != 0 && !RainhasRetry());
    JudgeRainhasAttempt();
    // Both tests are needed: an abort can leave five queens with squares still free, and a covered
    // board may hold six or more. Either way the loop goes back to the instruction page.
    if (queen_board_.FreeCount() == 0 && QueenCount() == kQueensNeeded) break;
  }
  ShowRainhasSolved();
}

void RainhasDriver::ShowRainhasPage() {
  ShowInstructionPage(pc_, kRainhasPage);
  pc_.SetColour(colour::kLightGrey);
}

void RainhasDriver::StartRainhasAttempt() {
  rainhas_retry_ = false;
  // The board is emptied before the drawing loop, since DrawQueenSquare paints whatever state is
  // stored.
  queen_board_.Clear();
  pc_.ClearScreen();
  DrawHelpBar(pc_, kRainhasHelpBar);
  for (int row = 1; row <= QueenBoard::kSize; ++row) {
    for (int column = 1; column <= QueenBoard::kSize; ++column) queen_board_.DrawQueenSquare(row, column);
  }
  selected_row_ = 1;
  selected_col_ = 1;
  queen_count_ = 0;
}

void RainhasDriver::ReadQueenKey() {
  do {
    // Puts the cursor on the lower screen row of the selected square, in the third of its four
    // columns: square (1, 1) covers columns 19 to 22 and gets row 1, column 21.
    pc_.MoveTo(2 * SelectedRow() - 1, 4 * SelectedCol() + 17);
    // The targets are built anew for each read, because the previous key may have moved the
    // selection or changed the board.
    last_key_ = FoldCommandKey(pc_.ReadCommandKey(RainhasTargets(SelectedRow(), SelectedCol(), queen_board_)));
  } while (!IsQueenKey(last_key_));
}

void RainhasDriver::ApplyQueenKey() {
  switch (last_key_) {
    case command::kAbort: rainhas_retry_ = true; break;
    case kToggleKey:
      // The board doesn't count queens, so queen_count_ must change with each placement and
      // removal. An attacked square also takes the else branch and may receive a queen.
      if (queen_board_.Square(SelectedRow(), SelectedCol()) == kQueenSquare) {
        queen_board_.RemoveQueen(SelectedRow(), SelectedCol());
        --queen_count_;
      } else {
        queen_board_.PlaceQueen(SelectedRow(), SelectedCol(), true);
        ++queen_count_;
      }
      break;
    case command::kUp:
      if (selected_row_ > 1) --selected_row_;
      break;
    case command::kDown:
      if (selected_row_ < QueenBoard::kSize) ++selected_row_;
      break;
    case command::kLeft:
      if (selected_col_ > 1) --selected_col_;
      break;
    case command::kRight:
      if (selected_col_ < QueenBoard::kSize) ++selected_col_;
      break;
    default: assert(false && "ReadQueenKey accepts only the six queen keys");
  }
  // The trailing blank of each label wipes the digit left over when a count gets shorter.
  pc_.MoveTo(0, 0);
  pc_.WriteNumber(QueenCount());
  pc_.Write(" RAINHAS ");
  pc_.MoveTo(2, 0);
  pc_.WriteNumber(queen_board_.FreeCount());
  pc_.Write(" LIVRES ");
}

void RainhasDriver::JudgeRainhasAttempt() {
  // Five queens or fewer pass without a banner, whether the board is covered or the attempt was
  // aborted. An abort with six queens still shows it.
  if (QueenCount() <= kQueensNeeded) return;
  WriteBanner(pc_, kTooManyQueens);
  WaitKeyAfterBanner(pc_, kTooManyQueens, RainhasTargets(SelectedRow(), SelectedCol(), queen_board_));
}

void RainhasDriver::ShowRainhasSolved() {
  pc_.MoveTo(21, 19);
  pc_.Write(kRainhasSolved);
  pc_.Fanfare();
  std::vector<PointerTarget> verdict;
  // Row, column and text repeat those of the write above, so the target lies over the message;
  // change them together.
  AddVerdictTarget(verdict, 21, 19, kRainhasSolved);
  AddBoardAsShown(verdict, RainhasTargets(SelectedRow(), SelectedCol(), queen_board_));
  pc_.WaitKey(verdict);
}

void RunRainhas(Pc& pc) { RainhasDriver(pc).Run(); }

}  // namespace problemas
