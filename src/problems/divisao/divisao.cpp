#include "problems/divisao/divisao.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "pc/pages.hpp"
#include "problems/divisao/divisao_driver.hpp"
#include "problems/divisao/divisao_targets.hpp"

namespace problemas {

namespace {

constexpr std::array<std::string_view, 1> kPortugueseLines = {
    // TRANSLATORS: the instruction page's line, typed from column 0 up to its "#", width 79; the
    // original's English line ("Split the milk in two equal parts.") follows on the page.
    Translatable("     > Divide o leite em duas partes iguais. #")};
constexpr std::array<std::string_view, 1> kEnglishLines = {"     > Split the milk in two equal parts. #"};
// TRANSLATORS: the instruction page's title, typed from column 0 up to its "#", width 79.
constexpr InstructionPage kDivisaoPage{Translatable("     > DIVISAO #"), kPortugueseLines, kEnglishLines};

// The verdicts on screen rows 21 and 22.
constexpr Banner kTooManyPours{21, 0, kTooManyMovesLine, kTryAgainLine};
// TRANSLATORS: row 21, column 0, width 58: the success banner's line, the words centred between its frame
// of signs.
constexpr std::string_view kDivisaoSolvedLine =
    Translatable("#######*****===-- PARABENS! CONSEGUISTE! --===*****#######");
constexpr Banner kDivisaoSolved{21, 0, kDivisaoSolvedLine, Blanks(33)};

// The questions of a pour on row 21 from column 1, blanked this wide once both are answered.
constexpr int kQuestionWidth = 34;
// TRANSLATORS: row 21, column 1, width 34: the first question of a pour, the cursor behind it; the second
// one is written over it.
constexpr std::string_view kFromQuestion = Translatable("MOVER DO RECIPIENTE NUMERO...");
// TRANSLATORS: row 21, column 1, width 34 once filled ({1} is the container's digit): the second question
// of a pour, written over the first ("MOVER DO RECIPIENTE NUMERO...") and at least as long, so that it
// covers it (pad it with blanks if need be); the cursor behind it.
constexpr std::string_view kIntoQuestion = Translatable("DE {1} PARA O RECIPIENTE NUMERO...");

}  // namespace

ProblemEnd DivisaoDriver::Run() { return PlayAttempts(pc_, *this); }

void DivisaoDriver::StartAttempt() {
  pc_.ClearScreen();
  StartDivisaoAttempt();
  for (int k = 1; k <= 3; ++k) containers_.DrawContainer(k);
}

MoveResult DivisaoDriver::PlayMove() {
  const std::optional<Pour> pour = ReadPour();
  if (!pour) return MoveResult::kRetry;
  if (const PourRefusal refusal = containers_.RefusePour(pour->from, pour->to); refusal != PourRefusal::kNone) {
    refusal_.Tell(DivisaoRefusalPhrase(refusal, pour->from));
    return MoveResult::kGoOn;
  }
  return containers_.DoPour(pour->from, pour->to);
}

RulesPage DivisaoDriver::Rules() const {
  using std::to_string;
  const auto& capacity = Containers::kCapacities;
  const auto& start = Containers::kStartLevels;
  const std::string milk = to_string(Containers::kMilkUnits);
  const std::string half = to_string(Containers::kHalfUnits);
  const std::string least = to_string(Containers::kLeastPours);
  const std::string most = to_string(Containers::kMostAccepted);
  const std::string credit = to_string(Containers::kCredit);
  // TRANSLATORS: the lines of a rules page (F1): each from column 0, 79 wide at most once filled
  // ({1}, {2}... are numbers).
  return {
      Translatable("     > DIVISAO: REGRAS E TECLAS"),
      {
          {Translatable("     > Há {1} unidades de leite em três recipientes de {2}, {3} e {4} unidades."_cp437),
           {milk, to_string(capacity[0]), to_string(capacity[1]), to_string(capacity[2])}},
          {Translatable("       No início têm {1}, {2} e {3} unidades."_cp437),
           {to_string(start[0]), to_string(start[1]), to_string(start[2])}},
          {Translatable("       Divide o leite em duas partes iguais: {1} no recipiente 2 e {1} no 3."), {half}},
          {Translatable("       Despeja-se sempre até esvaziar um recipiente ou encher o outro."_cp437)},
          {Translatable("       Sao precisos {1} movimentos no mínimo; uma soluçao só conta"_cp437), {least}},
          {Translatable("       com {1} movimentos no máximo; com mais de {2} a tentativa acaba."_cp437),
           {most, credit}},
          {Translatable("       1,2,3 - de que recipiente e para qual (o mesmo duas vezes desfaz)")},
          {Translatable("       ESC ou 0 - abortar (na primeira pergunta)")},
      },
  };
}

void DivisaoDriver::ShowDivisaoPage() { ShowInstructionPage(pc_, kDivisaoPage); }

void DivisaoDriver::StartDivisaoAttempt() {
  containers_.FillContainers();
  pc_.SetColour(colour::kBlue);
  for (int k = 1; k <= 3; ++k) {
    pc_.MoveTo(Containers::kBottomRow, Containers::LeftWallColumn(k));
    pc_.WriteGlyph(192);                                                       // "└"
    for (int i = 0; i < Containers::kUnitWidth - 2; ++i) pc_.WriteGlyph(196);  // "─"
    pc_.WriteGlyph(217);                                                       // "┘"
  }
  pc_.SetColour(colour::kLightGrey);
  pc_.MoveTo(0, 0);
  // TRANSLATORS: row 0, column 0, width 20, as wide as the move counter's label under it: the count
  // follows it, in line with the counter's.
  pc_.Write(Translate("movimentos minimos: "));
  pc_.WriteNumber(Containers::kLeastPours);
  containers_.WriteCounter();
  DrawHelpBar(pc_, kDivisaoHelpBar);
}

// Only the first prompt can abandon the attempt; at the second a container must be named, and naming
// the source again is how a choice is taken back (CheckPour refuses it).
std::optional<DivisaoDriver::Pour> DivisaoDriver::ReadPour() {
  do {
    pc_.MoveTo(21, 1);
    pc_.Write(Translate(kFromQuestion));
    last_key_ = FoldCommandKey(pc_.ReadCommandKey(refusal_.With(DivisaoTargets(PourQuestion::kFrom, containers_))));
  } while (last_key_ < '0' || last_key_ > '3');
  const int from = last_key_ - '0';
  std::optional<Pour> pour;
  if (from != 0) {
    do {
      pc_.MoveTo(21, 1);
      pc_.Write(Fill(Translate(kIntoQuestion), {std::to_string(from)}));
      last_key_ = pc_.ReadCommandKey(DivisaoTargets(PourQuestion::kInto, containers_));
    } while (last_key_ < '1' || last_key_ > '3');
    pour = Pour{from, last_key_ - '0'};
  }
  pc_.MoveTo(21, 1);
  pc_.Spaces(kQuestionWidth);
  return pour;
}

Verdict DivisaoDriver::JudgeDivisaoAttempt() {
  if (containers_.PourCount() <= Containers::kMostAccepted) return Verdict::kSolved;
  WriteBanner(pc_, kTooManyPours);
  WaitKeyAfterBanner(pc_, kTooManyPours, DivisaoTargets(PourQuestion::kFrom, containers_));
  return Verdict::kRetry;
}

void DivisaoDriver::ShowDivisaoSolved() {
  WriteBanner(pc_, kDivisaoSolved);
  pc_.NewLines(1);
  pc_.Fanfare();
  WaitKeyAfterBanner(pc_, kDivisaoSolved, DivisaoTargets(PourQuestion::kFrom, containers_));
}

ProblemEnd RunDivisao(Pc& pc) { return DivisaoDriver(pc).Run(); }

}  // namespace problemas
