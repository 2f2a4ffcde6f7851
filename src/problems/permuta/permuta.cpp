#include "problems/permuta/permuta.hpp"

#include <array>
#include <cstdint>
#include <string_view>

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

constexpr std::uint8_t kLeftArrow = 17;   // ◄
constexpr std::uint8_t kRightArrow = 16;  // ►
constexpr std::uint8_t kUpArrow = 30;     // ▲
constexpr std::uint8_t kDownArrow = 31;   // ▼

constexpr bool IsPermutaKey(std::uint8_t key) {
  return key == '0' || key == ' ' || key == 'D' || key == 'C' || key == 'O' || key == 'P';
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

void PermutaDriver::ShowPermutaPage() {
  pc_.SetBackground(0);
  pc_.ClearScreen();
  pc_.SetColour(2);
  pc_.MoveTo(23, 0);
  pc_.TypeLine("     > PERMUTA #");
  pc_.NewLines(2);
  pc_.SetColour(7);
  for (std::string_view line : kPortugueseLines) pc_.TypeLine(line);
  pc_.NewLines(2);
  pc_.SetColour(7);
  for (std::string_view line : kEnglishLines) pc_.TypeLine(line);
  pc_.NewLines(2);
  pc_.SetColour(2);
  pc_.TypeText("PRIME UMA TECLA #");
  pc_.WaitKey();
}

void PermutaDriver::StartPermutaAttempt() {
  board_.PermutaRetry = false;
  board_.CopyStartRows();
  pc_.ClearScreen();
  board_.PairMoveCount = 0;
  // The first move rewrites this with the longer label of the running count, which covers it.
  pc_.MoveTo(0, 0);
  pc_.Write("movimento  actual: ");
  pc_.WriteNumber(board_.PairMoveCount);

  pc_.SetColour(2);
  pc_.SetBackground(1);
  pc_.MoveTo(23, 0);
  pc_.Spaces(80);
  pc_.MoveTo(23, 0);
  pc_.Spaces(3);
  for (std::uint8_t arrow : {kLeftArrow, kRightArrow, kUpArrow, kDownArrow}) {
    if (arrow != kLeftArrow) pc_.Write(",");
    pc_.WriteGlyph(arrow);
  }
  pc_.Write(" - SELECCIONAR/MOVER");
  pc_.Write("     SPACE - AGARRAR/LARGAR     ESC - ABORTAR");
  pc_.SetBackground(0);

  for (int place : {2, 4, 6, 7, 8}) {
    board_.CursorPlace = place;
    board_.DrawBlock();
  }
  board_.CursorPlace = 2;
}

void PermutaDriver::ReadPermutaKey() {
  for (;;) {
    // The blinking text cursor on the right half of the place, third screen row of the block row, is the
    // only mark of the selection.
    pc_.MoveTo(4 * board_.CursorRow + 7, 2 * board_.CursorPlace + 13);
    std::uint8_t key = pc_.ReadCommandKey(PermutaTargets(board_));
    if (key > 'Z') key = static_cast<std::uint8_t>(key - 32);
    if (key == kEscape) key = '0';
    if (IsPermutaKey(key)) {
      last_key_ = static_cast<char>(key);
      return;
    }
  }
}

void PermutaDriver::JudgePermutaAttempt() {
  if (board_.PairMoveCount <= kMostLoweringsForSolution) return;
  board_.ShowTooManyMovesBanner();
  pc_.WaitKey();
  board_.PermutaRetry = true;
}

void PermutaDriver::ShowPermutaSolved() {
  pc_.MoveTo(20, 14);
  pc_.Write("###**=- CONSEGUISTE! PARABENS! -=**###");
  pc_.MoveTo(21, 14);
  pc_.Spaces(38);
  pc_.Fanfare();
  pc_.WaitKey();
}

void RunPermuta(Pc& pc) {
  PermutaDriver driver(pc);
  driver.Run();
}

}  // namespace problemas
