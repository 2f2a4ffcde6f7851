#include "problems/permuta/permuta.hpp"

#include <array>
#include <cstdint>
#include <string_view>

#include "pc/pages.hpp"
#include "problems/permuta/permuta_driver.hpp"
#include "problems/permuta/permuta_targets.hpp"

namespace problemas {

namespace {

constexpr std::array<std::string_view, 4> kPortugueseLines = {
    "     > Troca os objectos: #",
    "       Coloca as peças pequenas à esquerda e, #"_cp437,
    "       as peças grandes à direita. #"_cp437,
    "       Tens que mover duas peças diferentes de cada vez. #"_cp437,
};

constexpr std::array<std::string_view, 4> kEnglishLines = {
    "     > Swap the blocks: #",
    "       Put the small blocks on the left and, #",
    "       the big blocks on the right. #",
    "       You must move two different blocks each time. #",
};

constexpr InstructionPage kPermutaPage{"     > PERMUTA #", kPortugueseLines, kEnglishLines};

// On screen rows 20 and 21, under the floor; the second line is blanks.
constexpr Banner kPermutaSolved{20, 14, "###**=- CONSEGUISTE! PARABENS! -=**###", Blanks(38)};

constexpr bool IsPermutaKey(std::uint8_t key) {
  return key == command::kAbort || key == kGrabKey || key == command::kUp || key == command::kDown ||
         key == command::kLeft || key == command::kRight;
}

}  // namespace

void PermutaDriver::Run() {
  board_.PermutaRetry = true;
  while (board_.PermutaRetry) {
    ShowPermutaPage();
    StartPermutaAttempt();
    do {
      ReadPermutaKey();
      if (board_.HandlePermutaKey(last_key_)) board_.MovePair(last_key_);
    } while (!board_.PermutaSolved() && !board_.PermutaRetry);
    if (board_.PermutaSolved() && !board_.PermutaRetry) JudgePermutaAttempt();
  }
  ShowPermutaSolved();
}

void PermutaDriver::ShowPermutaPage() { ShowInstructionPage(pc_, kPermutaPage); }

void PermutaDriver::StartPermutaAttempt() {
  board_.PermutaRetry = false;
  board_.CopyStartRows();
  pc_.ClearScreen();
  board_.PairMoveCount = 0;
  // The first move rewrites this with the longer label of the running count, which covers it.
  pc_.MoveTo(0, 0);
  pc_.Write("movimento  actual: ");
  pc_.WriteNumber(board_.PairMoveCount);

  DrawHelpBar(pc_, kPermutaHelpBar);

  for (int place : {2, 4, 6, 7, 8}) board_.DrawBlock(PlaceRows::kFloorRow, place);
}

void PermutaDriver::ReadPermutaKey() {
  for (;;) {
    // The blinking text cursor on the right half of the place, third screen row of the block row, is the
    // only mark of the selection.
    pc_.MoveTo(4 * board_.CursorRow + 7, 2 * board_.CursorPlace + 13);
    const std::uint8_t key = FoldCommandKey(pc_.ReadCommandKey(PermutaTargets(board_)));
    if (IsPermutaKey(key)) {
      last_key_ = key;
      return;
    }
  }
}

void PermutaDriver::JudgePermutaAttempt() {
  if (board_.PairMoveCount <= kMostLoweringsForSolution) return;
  board_.ShowTooManyMovesBanner();
  board_.PermutaRetry = true;
}

void PermutaDriver::ShowPermutaSolved() {
  WriteBanner(pc_, kPermutaSolved);
  pc_.Fanfare();
  WaitKeyAfterBanner(pc_, kPermutaSolved, PermutaTargets(board_));
}

void RunPermuta(Pc& pc) { PermutaDriver(pc).Run(); }

}  // namespace problemas
