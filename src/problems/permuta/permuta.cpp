#include "problems/permuta/permuta.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "pc/pages.hpp"
#include "problems/permuta/permuta_driver.hpp"
#include "problems/permuta/permuta_targets.hpp"

namespace problemas {

namespace {

constexpr std::array<std::string_view, 4> kPortugueseLines = {
    // TRANSLATORS: an instruction page's line, typed from column 0 up to its "#": width 79 with the "#".
    Translatable("     > Troca os objectos: #"),
    // TRANSLATORS: an instruction page's line, typed from column 0 up to its "#": width 79 with the "#".
    Translatable("       Coloca as peças pequenas à esquerda e, #"_cp437),
    // TRANSLATORS: an instruction page's line, typed from column 0 up to its "#": width 79 with the "#".
    Translatable("       as peças grandes à direita. #"_cp437),
    // TRANSLATORS: an instruction page's line, typed from column 0 up to its "#": width 79 with the "#".
    Translatable("       Tens que mover duas peças diferentes de cada vez. #"_cp437),
};

constexpr std::array<std::string_view, 4> kEnglishLines = {
    "     > Swap the blocks: #",
    "       Put the small blocks on the left and, #",
    "       the big blocks on the right. #",
    "       You must move two different blocks each time. #",
};

// TRANSLATORS: an instruction page's green title, typed from column 0 up to its "#": width 79 with the "#".
constexpr InstructionPage kPermutaPage{Translatable("     > PERMUTA #"), kPortugueseLines, kEnglishLines};

// On screen rows 20 and 21, under the floor; the second line is blanks.
// TRANSLATORS: a solved problem's verdict, under its board (row 21, column 19 or row 20, column 14), width 38:
// the words centred between the frame of signs.
constexpr Banner kPermutaSolved{20, 14, Translatable("###**=- CONSEGUISTE! PARABENS! -=**###"), Blanks(38)};

constexpr bool IsPermutaKey(std::uint8_t key) {
  return key == command::kAbort || key == kGrabKey || key == command::kUp || key == command::kDown ||
         key == command::kLeft || key == command::kRight;
}

}  // namespace

ProblemEnd PermutaDriver::Run() { return PlayAttempts(pc_, *this); }

MoveResult PermutaDriver::PlayMove() {
  const std::uint8_t key = ReadPermutaKey();
  if (key == command::kAbort) return MoveResult::kRetry;
  if (const PairRefusal refusal = board_.RefusePermutaKey(key); refusal != PairRefusal::kNone) {
    refusal_.Tell(PermutaRefusalPhrase(refusal));
  }
  if (board_.HandlePermutaKey(key) && board_.MovePair(key) == MoveResult::kRetry) return MoveResult::kRetry;
  return board_.PermutaSolved() ? MoveResult::kFinished : MoveResult::kGoOn;
}

RulesPage PermutaDriver::Rules() const {
  int small = 0;
  int big_halves = 0;
  for (const char c : kStartFloorRow) {
    small += IsSmallBlock(c);
    big_halves += IsBigBlock(c);
  }
  const std::string smalls = std::to_string(small);
  const std::string bigs = std::to_string(big_halves / 2);
  const std::string most = std::to_string(kMostLoweringsForSolution);
  const std::string limit = std::to_string(kLoweringLimit);
  // TRANSLATORS: the lines of a rules page (F1): each from column 0, 79 wide at most once filled
  // ({1}, {2}... are numbers).
  return {
      Translatable("     > PERMUTA: REGRAS E TECLAS"),
      {
          {Translatable("     > Poe as {1} peças pequenas à esquerda das {2} grandes, todas juntas"_cp437),
           {smalls, bigs}},
          {Translatable("       no fim do chao, à direita. Move-se sempre um par: uma peça pequena e"_cp437)},
          {Translatable("       uma grande, lado a lado. O cursor na metade da grande que toca a pequena"_cp437)},
          {Translatable("       agarra o par (SPACE); o par sobe (cima), anda no ar (esquerda, direita)")},
          {Translatable("       e desce (baixo) só para três lugares livres junto de outra peça; SPACE"_cp437)},
          {Translatable("       larga-o. Cada descida conta um movimento: uma soluçao só conta com {1}"_cp437), {most}},
          {Translatable("       no máximo; com mais de {1} a tentativa acaba."_cp437), {limit}},
          {Translatable("       setas - seleccionar/mover   SPACE - agarrar/largar   ESC ou 0 - abortar")},
      },
  };
}

void PermutaDriver::ShowPermutaPage() { ShowInstructionPage(pc_, kPermutaPage); }

void PermutaDriver::StartPermutaAttempt() {
  board_.CopyStartRows();
  pc_.ClearScreen();
  // The first move rewrites this with the longer label of the running count, which covers it.
  pc_.MoveTo(0, 0);
  // TRANSLATORS: row 0, column 0, width 20: the count (0) follows it, and the move counter's label
  // ("movimento  actual : ", as translated) with the count must cover both.
  pc_.Write(Translate("movimento  actual: "));
  pc_.WriteNumber(board_.PairMoveCount());

  DrawHelpBar(pc_, kPermutaHelpBar);

  for (int place : {2, 4, 6, 7, 8}) board_.DrawBlock(PlaceRows::kFloorRow, place);
}

std::uint8_t PermutaDriver::ReadPermutaKey() {
  for (;;) {
    // The blinking text cursor on the right half of the place, third screen row of the block row, is the
    // only mark of the selection.
    pc_.MoveTo(4 * board_.CursorRow() + 7, 2 * board_.CursorPlace() + 13);
    const std::uint8_t key = FoldCommandKey(pc_.ReadCommandKey(refusal_.With(PermutaTargets(board_))));
    if (IsPermutaKey(key)) return key;
  }
}

Verdict PermutaDriver::JudgePermutaAttempt() {
  if (board_.PairMoveCount() <= kMostLoweringsForSolution) return Verdict::kSolved;
  board_.ShowTooManyMovesBanner();
  return Verdict::kRetry;
}

void PermutaDriver::ShowPermutaSolved() {
  WriteBanner(pc_, kPermutaSolved);
  pc_.Fanfare();
  WaitKeyAfterBanner(pc_, kPermutaSolved, PermutaTargets(board_));
}

ProblemEnd RunPermuta(Pc& pc) { return PermutaDriver(pc).Run(); }

}  // namespace problemas
