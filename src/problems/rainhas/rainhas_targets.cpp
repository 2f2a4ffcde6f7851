#include "problems/rainhas/rainhas_targets.hpp"

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "pc/click_targets.hpp"
#include "platform/translation.hpp"
#include "problems/rainhas/queen_board.hpp"

namespace problemas {

namespace {

// Square (row, column) covers these two screen rows and four columns, 0-based, as the board is drawn.
CellArea SquareArea(int row, int column) { return {2 * row - 2, 4 * column + 15, 2 * row - 1, 4 * column + 18}; }

// The spoken model's lines that hold no cell.
constexpr CellArea kNoCell{0, 0, -1, -1};

// A place's last word is its number, as the narration groups the squares by what they hold.
std::string SquarePlace(int row, int column) {
  // TRANSLATORS: a square's place, {1} its row and {2} its column, which must come last.
  return Fill(TranslateSpoken("linha {1} coluna {2}"), {std::to_string(row), std::to_string(column)});
}

// "linha 1 coluna 3, linha 3 coluna 9 e linha 5 coluna 5".
std::string Listed(const std::vector<std::string>& places) {
  std::string text;
  for (std::size_t i = 0; i < places.size(); ++i) {
    if (i == 0) {
      text = places[i];
    } else if (i + 1 == places.size()) {
      // TRANSLATORS: the last two of a list: {1} the ones before, with commas, {2} the last.
      text = Fill(TranslateSpoken("{1} e {2}"), {text, places[i]});
    } else {
      text += ", " + places[i];
    }
  }
  return text;
}

// What a square holds, as its name and the status of the selection say it.
std::string_view SquareContent(char square) {
  return square == kQueenSquare  ? TranslateSpoken("rainha")
         : square == kFreeSquare ? TranslateSpoken("livre")
                                 : TranslateSpoken("atacada");
}

// The free squares are listed where a player would hunt for them one by one.
constexpr int kFreeSquaresListed = 10;

}  // namespace

std::vector<PointerTarget> RainhasTargets(int selected_row, int selected_column, const QueenBoard& board) {
  std::vector<PointerTarget> targets = RainhasTargets(selected_row, selected_column);
  for (int row = 1; row <= QueenBoard::kSize; ++row) {
    for (int column = 1; column <= QueenBoard::kSize; ++column) {
      PointerTarget& target = targets[static_cast<std::size_t>((row - 1) * QueenBoard::kSize + column - 1)];
      const char square = board.Square(row, column);
      target.name = SquarePlace(row, column) + ", " + std::string(SquareContent(square));
      if (row == selected_row && column == selected_column)
        target.name += ", " + std::string(TranslateSpoken("seleccionada"));
      target.role = TargetRole::kBoard;
    }
  }
  std::vector<std::string> queens;
  std::vector<std::string> free;
  for (int row = 1; row <= QueenBoard::kSize; ++row) {
    for (int column = 1; column <= QueenBoard::kSize; ++column) {
      if (board.Square(row, column) == kQueenSquare) queens.push_back(SquarePlace(row, column));
      if (board.Square(row, column) == kFreeSquare) free.push_back(SquarePlace(row, column));
    }
  }
  const auto count = [](std::size_t n, std::string_view one, std::string_view many) {
    return Fill(n == 1 ? one : many, {std::to_string(n)});
  };
  std::string queens_said =
      queens.empty()
          ? std::string(TranslateSpoken("nenhuma rainha"))
          : count(queens.size(), TranslateSpoken("{1} rainha"), TranslateSpoken("{1} rainhas")) + ": " + Listed(queens);
  std::string free_said = count(free.size(), TranslateSpoken("{1} casa livre"), TranslateSpoken("{1} casas livres"));
  if (!free.empty() && free.size() <= kFreeSquaresListed) free_said += ": " + Listed(free);
  targets.push_back({kNoCell, "", std::move(queens_said), TargetRole::kSummary});
  targets.push_back({kNoCell, "", std::move(free_said), TargetRole::kSummary});
  // The cursor's square: a step tells where it landed, a queen put or taken tells its square's new state,
  // and the counts on the screen's corner tell the rest.
  const char selected = board.Square(selected_row, selected_column);
  const std::string place = SquarePlace(selected_row, selected_column);
  targets.push_back({kNoCell, "",
                     selected == kQueenSquare ? Fill(TranslateSpoken("rainha em {1}"), {place})
                                              : place + ", " + std::string(SquareContent(selected)),
                     TargetRole::kStatus});
  return targets;
}

std::vector<PointerTarget> RainhasTargets(int selected_row, int selected_column) {
  std::vector<PointerTarget> targets;
  for (int row = 1; row <= QueenBoard::kSize; ++row) {
    const std::string vertical =
        Repeated(row < selected_row ? kUpKeyBytes : kDownKeyBytes, std::abs(row - selected_row));
    for (int column = 1; column <= QueenBoard::kSize; ++column) {
      const std::string horizontal =
          Repeated(column < selected_column ? kLeftKeyBytes : kRightKeyBytes, std::abs(column - selected_column));
      targets.push_back({SquareArea(row, column), vertical + horizontal + " "});
    }
  }
  AddHelpBarTargets(targets, kRainhasHelpBar,
                    {{"\x11", kLeftKeyBytes},
                     {"\x10", kRightKeyBytes},
                     {"\x1e", kUpKeyBytes},
                     {"\x1f", kDownKeyBytes},
                     // TRANSLATORS: a key's name on the help bar; its translation stands in the bar's.
                     {Translatable("SPACE - INSERIR/RETIRAR"), " "},
                     // TRANSLATORS: a key's name on the help bar; its translation stands in the bar's.
                     {Translatable("ESC - ABORTAR"), kEscapeKeyBytes}});
  return targets;
}

}  // namespace problemas
