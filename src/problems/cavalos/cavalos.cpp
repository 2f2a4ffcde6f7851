#include "problems/cavalos/cavalos.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "pc/pages.hpp"
#include "problems/cavalos/cavalos_driver.hpp"
#include "problems/cavalos/cavalos_targets.hpp"

namespace problemas {

namespace {

constexpr std::array<std::string_view, 1> kPortugueseLines = {
    // TRANSLATORS: an instruction page's line, typed from column 0 up to its "#": width 79 with the "#".
    Translatable("     > Troca as posicoes entre os cavalos de cima e os cavalos de baixo. #")};
constexpr std::array<std::string_view, 1> kEnglishLines = {"     > Swap the horses. #"};
// TRANSLATORS: an instruction page's green title, typed from column 0 up to its "#": width 79 with the "#".
constexpr InstructionPage kCavalosPage{Translatable("     > CAVALOS #"), kPortugueseLines, kEnglishLines,
                                       /*lines_between=*/1};

// On screen rows 18 and 19, under the board; the second line is blanks.
// TRANSLATORS: row 18, column 0, width 79: the words centred between the frame of signs, as they stand
// under the board's middle.
constexpr Banner kCavalosSolved{18, 0, Translatable("              #######*****===-- PARABENS! --===*****#######"),
                                Blanks(31)};

}  // namespace

ProblemEnd CavalosDriver::Run() { return PlayAttempts(pc_, *this); }

void CavalosDriver::StartAttempt() {
  pc_.ClearScreen();
  StartCavalosAttempt();
  attempt_.DrawKnightBoard();
}

MoveResult CavalosDriver::PlayMove() {
  const std::optional<KnightMove> move = ReadKnightMove();
  if (!move) return MoveResult::kRetry;
  if (const KnightRefusal refusal = attempt_.RefuseKnightMove(move->from, move->to); refusal != KnightRefusal::kNone) {
    refusal_.Tell(CavalosRefusalPhrase(refusal, move->from, move->to));
    return MoveResult::kGoOn;
  }
  return attempt_.DoKnightMove(move->from, move->to);
}

RulesPage CavalosDriver::Rules() const {
  // "1>6,8 2>7,9 ...": where a knight jumps from each cell, as the move check reads the table.
  std::string jumps;
  std::string stuck;
  for (int cell = 1; cell <= 9; ++cell) {
    const std::string_view targets = kKnightTargetTable.substr(static_cast<std::size_t>(2 * (cell - 1)), 2);
    if (targets[0] == '-') {
      stuck = std::to_string(cell);
      continue;
    }
    if (!jumps.empty()) jumps += ' ';
    jumps += std::to_string(cell) + ">" + targets[0] + "," + targets[1];
  }
  const std::string fewest = std::to_string(kKnightFewestMoves);
  const std::string limit = std::to_string(kKnightMoveLimit);
  // TRANSLATORS: the lines of a rules page (F1): each from column 0, 79 wide at most once filled
  // ({1}, {2}... are numbers and lists of squares).
  return {
      Translatable("     > CAVALOS: REGRAS E TECLAS"),
      {
          {Translatable("     > Troca os cavalos de cima com os de baixo. Cada movimento leva um cavalo")},
          {Translatable("       com o salto do cavalo do xadrez (duas casas a direito e uma ao lado)")},
          {Translatable("       para uma casa vazia. As casas têm os números do teclado numérico:"_cp437)},
          {Translatable("       7 8 9 em cima, 4 5 6 no meio, 1 2 3 em baixo.")},
          {Translatable("       Saltos: {1}; o {2} nao salta."), {jumps, stuck}},
          {Translatable("       Sao precisos {1} movimentos; uma soluçao só conta com {1} no máximo;"_cp437), {fewest}},
          {Translatable("       com mais de {1} a tentativa acaba."), {limit}},
          {Translatable("       1..9 - casa de partida, depois casa de chegada     ESC ou 0 - abortar")},
      },
  };
}

void CavalosDriver::ShowCavalosPage() { ShowInstructionPage(pc_, kCavalosPage); }

void CavalosDriver::StartCavalosAttempt() {
  attempt_.SetUpKnights();
  pc_.MoveTo(5, 40);
  // TRANSLATORS: row 5, column 40, width 37: the fewest moves (16) follow it, above the move counter.
  pc_.Write(Translate("movimentos minimos: "));
  pc_.WriteNumber(kKnightFewestMoves);
  attempt_.WriteKnightMoveCount();
}

template <typename WritePrompt>
int CavalosDriver::ReadCell(WritePrompt write_prompt) {
  do {
    write_prompt();
    last_key_ = FoldCommandKey(pc_.ReadCommandKey(refusal_.With(CavalosTargets(attempt_.KnightBoard()))));
  } while (last_key_ < '0' || last_key_ > '9');
  return last_key_ - '0';
}

std::optional<CavalosDriver::KnightMove> CavalosDriver::ReadKnightMove() {
  pc_.MoveTo(13, 40);
  pc_.Spaces(28);
  const int from = ReadCell([this] {
    pc_.MoveTo(13, 40);
    // TRANSLATORS: row 13, column 40, width 28 (the blanks written before it): the first question of a
    // move; the cursor waits behind its trailing blanks.
    pc_.Write(Translate("MOVER DE...  [1..9]   "));
  });
  if (from == 0) return std::nullopt;
  // The brackets name where a knight on that cell could go, whether or not a knight stands there.
  const int to = ReadCell([this, from] {
    const std::array<char, 2>& targets = attempt_.KnightTargets(from);
    pc_.MoveTo(13, 40);
    // TRANSLATORS: row 13, column 40, width 30 as written: 28 once {1}, {2} and {3} are filled, as the
    // blanks written before it are. The second question of a move, over the first: {1} is the square left,
    // {2} and {3} the two it jumps to ("-" for none). The cursor waits behind its trailing blanks.
    pc_.Write(Fill(Translate("DE {1} PARA...  [{2},{3}]     "),
                   {std::to_string(from), std::string(1, targets[0]), std::string(1, targets[1])}));
  });
  if (to == 0) return std::nullopt;
  return KnightMove{from, to};
}

Verdict CavalosDriver::JudgeCavalosAttempt() {
  if (attempt_.KnightMoveCount() <= kKnightFewestMoves) return Verdict::kSolved;
  attempt_.ShowTooManyKnightMoves();
  return Verdict::kRetry;
}

void CavalosDriver::ShowCavalosSolved() {
  WriteBanner(pc_, kCavalosSolved);
  pc_.NewLines(1);
  pc_.Fanfare();
  WaitKeyAfterBanner(pc_, kCavalosSolved, CavalosTargets(attempt_.KnightBoard()));
}

ProblemEnd RunCavalos(Pc& pc) { return CavalosDriver(pc).Run(); }

}  // namespace problemas
