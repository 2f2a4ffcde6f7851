/*
 * Plays the knight-swapping puzzle with two nested loops. The outer one shows the instruction page
 * and sets up a new attempt; the inner one reads a move, has it checked, and carries it out if
 * valid, until the knights are swapped or CavalosRetry is set. That flag links the steps:
 * answering 0 to a prompt or using too many moves sets it, and starting an attempt clears it.
 */
#include "problems/cavalos/cavalos.hpp"

#include <array>
#include <cstdint>
#include <string_view>

#include "pc/pages.hpp"
#include "problems/cavalos/cavalos_driver.hpp"
#include "problems/cavalos/cavalos_targets.hpp"

namespace problemas {

namespace {

constexpr std::array<std::string_view, 1> kPortugueseLines = {
    "     > Troca as posicoes entre os cavalos de cima e os cavalos de baixo. #"};
constexpr std::array<std::string_view, 1> kEnglishLines = {"     > Swap the horses. #"};
constexpr InstructionPage kCavalosPage{"     > CAVALOS #", kPortugueseLines, kEnglishLines, /*lines_between=*/1};

// On screen rows 18 and 19, under the board.
constexpr Banner kCavalosSolved{18, 0, "              #######*****===-- PARABENS! --===*****#######", Blanks(31)};

}  // namespace

void CavalosDriver::Run() {
  // Set only so that the loop is entered the first time; StartCavalosAttempt clears it before any
  // move is read.
  attempt_.CavalosRetry = true;
  while (attempt_.CavalosRetry) {
    ShowCavalosPage();
    pc_.ClearScreen();
    StartCavalosAttempt();
    attempt_.DrawKnightBoard();
    do {
      ReadKnightMove();
      attempt_.CheckKnightMove(attempt_.KnightFrom, attempt_.KnightTo);
      if (attempt_.KnightMoveValid) attempt_.DoKnightMove(attempt_.KnightFrom, attempt_.KnightTo);
    } while (!attempt_.KnightsSwapped() && !attempt_.CavalosRetry);
    // An abandoned attempt skips the verdict. The verdict may set CavalosRetry again, so even a
    // finished swap can lead to another round.
    if (!attempt_.CavalosRetry) JudgeCavalosAttempt();
  }
  ShowCavalosSolved();
}

void CavalosDriver::ShowCavalosPage() { ShowInstructionPage(pc_, kCavalosPage); }

void CavalosDriver::StartCavalosAttempt() {
  attempt_.CavalosRetry = false;
  attempt_.SetUpKnights();
  pc_.MoveTo(5, 40);
  pc_.Write("movimentos minimos: ");
  pc_.WriteNumber(kKnightFewestMoves);
  attempt_.WriteKnightMoveCount();
}

template <typename WritePrompt>
int CavalosDriver::ReadCell(WritePrompt write_prompt) {
  do {
    write_prompt();
    // The targets are built anew for each read, so they describe the board as it stands now.
    last_key_ = FoldCommandKey(pc_.ReadCommandKey(CavalosTargets(attempt_.KnightBoard)));
  } while (last_key_ < '0' || last_key_ > '9');
  return last_key_ - '0';
}

void CavalosDriver::ReadKnightMove() {
  pc_.MoveTo(13, 40);
  pc_.Spaces(28);
  attempt_.KnightFrom = ReadCell([this] {
    pc_.MoveTo(13, 40);
    pc_.Write("MOVER DE...  [1..9]   ");
  });
  // A 0 here skips the second prompt, so KnightTargets below is indexed only with 1 to 9.
  if (attempt_.KnightFrom == 0) attempt_.CavalosRetry = true;
  if (!attempt_.CavalosRetry) {
    // The brackets name where a knight on that cell could go, whether or not a knight stands there.
    attempt_.KnightTo = ReadCell([this] {
      pc_.MoveTo(13, 40);
      pc_.Write("DE ");
      pc_.WriteNumber(attempt_.KnightFrom);
      pc_.Write(" PARA...  [");
      pc_.WriteGlyph(static_cast<std::uint8_t>(attempt_.KnightTargets[attempt_.KnightFrom][0]));
      pc_.Write(",");
      pc_.WriteGlyph(static_cast<std::uint8_t>(attempt_.KnightTargets[attempt_.KnightFrom][1]));
      pc_.Write("]     ");
    });
    if (attempt_.KnightTo == 0) attempt_.CavalosRetry = true;
  }
  // Cell 1 to itself is no knight's move, so an abandoned attempt moves nothing.
  if (attempt_.CavalosRetry) {
    // Run passes both cells to CheckKnightMove even after giving up, so the 0 must not stay in
    // either.
    attempt_.KnightFrom = 1;
    attempt_.KnightTo = 1;
  }
}

void CavalosDriver::JudgeCavalosAttempt() {
  // Using exactly kKnightFewestMoves passes; one move more sends Run back to the instruction page.
  if (attempt_.KnightMoveCount > kKnightFewestMoves) {
    attempt_.CavalosRetry = true;
    attempt_.ShowTooManyKnightMoves();
  }
}

void CavalosDriver::ShowCavalosSolved() {
  WriteBanner(pc_, kCavalosSolved);
  pc_.NewLines(1);
  pc_.Fanfare();
  WaitKeyAfterBanner(pc_, kCavalosSolved, CavalosTargets(attempt_.KnightBoard));
}

void RunCavalos(Pc& pc) { CavalosDriver(pc).Run(); }

}  // namespace problemas
