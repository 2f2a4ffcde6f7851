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

constexpr std::array<std::string_view, 1> kPortugueseLines = {"     > Divide o leite em duas partes iguais. #"};
constexpr std::array<std::string_view, 1> kEnglishLines = {"     > Split the milk in two equal parts. #"};
constexpr InstructionPage kDivisaoPage{"     > DIVISAO #", kPortugueseLines, kEnglishLines};

// The verdicts on screen rows 21 and 22.
constexpr Banner kTooManyPours{21, 0, kTooManyMovesLine, kTryAgainLine};
constexpr Banner kDivisaoSolved{21, 0, "#######*****===-- PARABENS! CONSEGUISTE! --===*****#######", Blanks(33)};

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
  const auto three = [](const std::array<int, 3>& n, std::string_view and_word) {
    return to_string(n[0]) + ", " + to_string(n[1]) + std::string(and_word) + to_string(n[2]);
  };
  const std::string milk = to_string(Containers::kMilkUnits);
  const std::string half = to_string(Containers::kHalfUnits);
  const std::string least = to_string(Containers::kLeastPours);
  const std::string most = to_string(Containers::kMostAccepted);
  const std::string credit = to_string(Containers::kCredit);
  return {
      "     > DIVISAO: REGRAS E TECLAS",
      {
          std::string("     > Há "_cp437) + milk + std::string(" unidades de leite em três recipientes de "_cp437) +
              three(Containers::kCapacities, " e ") + " unidades.",
          std::string("       No início têm "_cp437) + three(Containers::kStartLevels, " e ") + " unidades.",
          "       Divide o leite em duas partes iguais: " + half + " no recipiente 2 e " + half + " no 3.",
          std::string("       Despeja-se sempre até esvaziar um recipiente ou encher o outro."_cp437),
          std::string("       Sao precisos "_cp437) + least +
              std::string(" movimentos no mínimo; uma soluçao só conta"_cp437),
          "       com " + most + std::string(" movimentos no máximo; com mais de "_cp437) + credit +
              " a tentativa acaba.",
          "       1,2,3 - de que recipiente e para qual (o mesmo duas vezes desfaz)",
          "       ESC ou 0 - abortar (na primeira pergunta)",
      },
      {
          "     > " + milk + " units of milk are in three containers of " + three(Containers::kCapacities, " and ") +
              " units.",
          "       At the start they hold " + three(Containers::kStartLevels, " and ") + " units.",
          "       Split the milk in two equal parts: " + half + " in container 2 and " + half + " in 3.",
          "       A pour goes on until one container is empty or the other is full.",
          "       " + least + " pours at least are needed; a solution counts only with " + most,
          "       pours at most; with more than " + credit + " the attempt ends.",
          "       1,2,3 - from which container and into which (the same twice undoes it)",
          "       ESC or 0 - abort (at the first question)",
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
  pc_.Write("movimentos minimos: ");
  pc_.WriteNumber(Containers::kLeastPours);
  containers_.WriteCounter();
  DrawHelpBar(pc_, kDivisaoHelpBar);
}

// Only the first prompt can abandon the attempt; at the second a container must be named, and naming
// the source again is how a choice is taken back (CheckPour refuses it).
std::optional<DivisaoDriver::Pour> DivisaoDriver::ReadPour() {
  do {
    pc_.MoveTo(21, 1);
    pc_.Write("MOVER DO RECIPIENTE NUMERO...");
    last_key_ = FoldCommandKey(pc_.ReadCommandKey(refusal_.With(DivisaoTargets(PourQuestion::kFrom, containers_))));
  } while (last_key_ < '0' || last_key_ > '3');
  const int from = last_key_ - '0';
  std::optional<Pour> pour;
  if (from != 0) {
    do {
      pc_.MoveTo(21, 1);
      pc_.Write("DE ");
      pc_.WriteNumber(from);
      pc_.Write(" PARA O RECIPIENTE NUMERO...");
      last_key_ = pc_.ReadCommandKey(DivisaoTargets(PourQuestion::kInto, containers_));
    } while (last_key_ < '1' || last_key_ > '3');
    pour = Pour{from, last_key_ - '0'};
  }
  pc_.MoveTo(21, 1);
  pc_.Spaces(34);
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
