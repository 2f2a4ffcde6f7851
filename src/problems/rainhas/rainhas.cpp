#include "problems/rainhas/rainhas.hpp"

#include <array>
#include <cassert>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pc/pages.hpp"
#include "problems/rainhas/rainhas_driver.hpp"
#include "problems/rainhas/rainhas_targets.hpp"

namespace problemas {

namespace {

constexpr std::uint8_t kToggleKey = ' ';

constexpr std::array<std::string_view, 2> kPortugueseLines = {
    // TRANSLATORS: an instruction page's line, typed from column 0 up to its "#": width 79 with the "#".
    Translatable("     > O ataque das rainhas. #"),
    // TRANSLATORS: an instruction page's line, typed from column 0 up to its "#": width 79 with the "#".
    Translatable("       Domina o tabuleiro com o minimo numero de rainhas. #"),
};
constexpr std::array<std::string_view, 2> kEnglishLines = {
    "     > The attack of the killer queens. #",
    "       The queens must attack all the board. #",
};
// TRANSLATORS: an instruction page's green title, typed from column 0 up to its "#": width 79 with the "#".
constexpr InstructionPage kRainhasPage{Translatable("     > RAINHAS #"), kPortugueseLines, kEnglishLines};

// On screen rows 21 and 22, under the board.
constexpr Banner kTooManyQueens{
    21, 19,
    // TRANSLATORS: row 21, column 19, width 36: the words centred between the frame of signs, under the board.
    Translatable("###**=-- DEMASIADAS RAINHAS --=**###"),
    // TRANSLATORS: row 22, column 19, width 36: the words end where the line above them ends.
    Translatable("                     tenta novamente")};
// On row 21 alone.
// TRANSLATORS: a solved problem's verdict, under its board (row 21, column 19 or row 20, column 14), width 38:
// the words centred between the frame of signs.
constexpr std::string_view kRainhasSolved = Translatable("###**=- CONSEGUISTE! PARABENS! -=**###");

// Each key accepted here needs a case in ApplyQueenKey, whose default asserts.
bool IsQueenKey(std::uint8_t key) {
  return key == command::kAbort || key == kToggleKey || key == command::kUp || key == command::kDown ||
         key == command::kLeft || key == command::kRight;
}

}  // namespace

ProblemEnd RainhasDriver::Run() { return PlayAttempts(pc_, *this); }

// ESC or 0 ends the attempt like a covered board does: the verdict judges both.
MoveResult RainhasDriver::PlayMove() {
  const bool abandoned = ApplyQueenKey(ReadQueenKey());
  return queen_board_.FreeCount() == 0 || abandoned ? MoveResult::kFinished : MoveResult::kGoOn;
}

RulesPage RainhasDriver::Rules() const {
  const std::string size = std::to_string(QueenBoard::kSize);
  const std::string queens = std::to_string(kQueensNeeded);
  // The verdict's own words, as the banner shows them in this language: what its frame of signs holds,
  // without the blanks that centre them.
  const std::string_view banner = Translate(kTooManyQueens.first_line);
  constexpr std::string_view kFrame = "#*=- ";
  const std::size_t first = banner.find_first_not_of(kFrame);
  const std::string too_many(banner.substr(first, banner.find_last_not_of(kFrame) + 1 - first));
  // TRANSLATORS: the lines of a rules page (F1): each from column 0, 79 wide at most once filled
  // ({1}, {2}... are numbers, and the too-many-queens verdict's words).
  return {
      Translatable("     > RAINHAS: REGRAS E TECLAS"),
      {
          {Translatable("     > Domina o tabuleiro de {1} x {1} com exactamente {2} rainhas: cada casa tem"),
           {size, queens}},
          {Translatable("       uma rainha ou está na linha, na coluna ou numa diagonal de uma rainha"_cp437)},
          {Translatable("       (as linhas passam por cima das outras rainhas). Quando nao há mais casas"_cp437)},
          {Translatable("       livres, com {1} rainhas está resolvido; com mais, a tentativa"_cp437), {queens}},
          {Translatable("       acaba ({2}), e ESC ou 0 com mais de {1} rainhas acaba assim"), {queens, too_many}},
          {Translatable("       também. Com menos nao há soluçao."_cp437)},
          {Translatable("       setas - escolher a casa   SPACE - pôr/tirar rainha   ESC ou 0 - abortar"_cp437)},
      },
  };
}

void RainhasDriver::ShowRainhasPage() {
  ShowInstructionPage(pc_, kRainhasPage);
  pc_.SetColour(colour::kLightGrey);
}

void RainhasDriver::StartRainhasAttempt() {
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

std::uint8_t RainhasDriver::ReadQueenKey() {
  std::uint8_t key = 0;
  do {
    pc_.MoveTo(2 * SelectedRow() - 1, 4 * SelectedCol() + 17);
    key = FoldCommandKey(pc_.ReadCommandKey(RainhasTargets(SelectedRow(), SelectedCol(), queen_board_)));
  } while (!IsQueenKey(key));
  return key;
}

bool RainhasDriver::ApplyQueenKey(std::uint8_t key) {
  switch (key) {
    case command::kAbort: break;
    case kToggleKey:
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
  // TRANSLATORS: row 0, behind the queens' count (up to 3 digits from column 0), width 16, left of the
  // board; it ends in a blank, as the count may get one digit shorter.
  pc_.Write(Translate(" RAINHAS "));
  pc_.MoveTo(2, 0);
  pc_.WriteNumber(queen_board_.FreeCount());
  // TRANSLATORS: row 2, behind the count of free squares (up to 3 digits from column 0), width 16, left of
  // the board; it ends in a blank, as the count may get one digit shorter.
  pc_.Write(Translate(" LIVRES "));
  return key == command::kAbort;
}

Verdict RainhasDriver::JudgeRainhasAttempt() {
  if (QueenCount() > kQueensNeeded) {
    WriteBanner(pc_, kTooManyQueens);
    WaitKeyAfterBanner(pc_, kTooManyQueens, RainhasTargets(SelectedRow(), SelectedCol(), queen_board_));
  }
  return queen_board_.FreeCount() == 0 && QueenCount() == kQueensNeeded ? Verdict::kSolved : Verdict::kRetry;
}

void RainhasDriver::ShowRainhasSolved() {
  const std::string_view solved = Translate(kRainhasSolved);
  pc_.MoveTo(21, 19);
  pc_.Write(solved);
  pc_.Fanfare();
  std::vector<PointerTarget> verdict;
  AddVerdictTarget(verdict, 21, 19, solved);
  AddBoardAsShown(verdict, RainhasTargets(SelectedRow(), SelectedCol(), queen_board_));
  pc_.WaitKey(verdict);
}

ProblemEnd RunRainhas(Pc& pc) { return RainhasDriver(pc).Run(); }

}  // namespace problemas
