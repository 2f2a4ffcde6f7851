// Rainhas: the queen board's attack rules and drawing, and the play loop as the player meets it.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "click_identity.hpp"
#include "headless_fixture.hpp"
#include "pc/pages.hpp"
#include "platform/cp437.hpp"
#include "platform/translation.hpp"
#include "problems/rainhas/queen_board.hpp"
#include "problems/rainhas/rainhas.hpp"
#include "problems/rainhas/rainhas_driver.hpp"
#include "solutions.hpp"

namespace problemas::testing {
namespace {

using Square = std::pair<int, int>;  // row, column, both 1..10

const std::vector<Square> kFiveQueenCover = SolutionPairs("rainhas");

// The board that a set of queens gives, worked out square by square from the geometry alone.
char ExpectedState(const std::vector<Square>& queens, int row, int column) {
  bool attacked = false;
  for (const auto& [r, c] : queens) {
    if (r == row && c == column) return kQueenSquare;
    if (r == row || c == column || std::abs(r - row) == std::abs(c - column)) attacked = true;
  }
  return attacked ? kAttackedSquare : kFreeSquare;
}

// The two lines of a square as the board screen must show them.
struct SquareLook {
  std::string top;
  std::string bottom;
  int colour;  // -1: whatever colour was in force (a free even square, all blank)
};

SquareLook LookOf(char state, int row, int column) {
  const bool even = (row + column) % 2 == 0;
  switch (state) {
    case kQueenSquare: return {std::string("┌──┐"_cp437), std::string("└──┘"_cp437), colour::kRed};
    case kAttackedSquare: {
      const std::string shade(even ? "▒▒▒▒"_cp437 : "▓▓▓▓"_cp437);
      return {shade, shade, colour::kBlue};
    }
    default: return even ? SquareLook{"    ", "    ", -1} : SquareLook{"::::", "::::", colour::kGreen};
  }
}

class QueenBoardTest : public HeadlessTest {
 protected:
  QueenBoard board{pc};

  void ExpectBoardOf(const std::vector<Square>& queens) {
    int free_squares = 0;
    for (int row = 1; row <= 10; ++row) {
      for (int column = 1; column <= 10; ++column) {
        EXPECT_EQ(board.Square(row, column), ExpectedState(queens, row, column)) << row << "," << column;
        if (board.Square(row, column) == kFreeSquare) ++free_squares;
      }
    }
    EXPECT_EQ(board.FreeCount(), free_squares);
  }

  void DrawWholeBoard() {
    for (int row = 1; row <= 10; ++row) {
      for (int column = 1; column <= 10; ++column) board.DrawQueenSquare(row, column);
    }
  }
  std::string SquareTop(int row, int column) const { return Text(2 * row - 2, 4 * column + 15, 4); }
  std::string SquareBottom(int row, int column) const { return Text(2 * row - 1, 4 * column + 15, 4); }

  // Covers the board area with a glyph that no square uses, so that whatever is drawn afterwards shows.
  void PaintSentinel() {
    for (int screen_row = 0; screen_row < 20; ++screen_row) {
      pc.MoveTo(screen_row, 19);
      for (int i = 0; i < 40; ++i) pc.WriteGlyph('X');
    }
  }
  bool SquareDrawnSinceSentinel(int row, int column) const {
    return SquareTop(row, column) != "XXXX" || SquareBottom(row, column) != "XXXX";
  }
  void ExpectSquareShowsItsState(int row, int column) {
    const SquareLook look = LookOf(board.Square(row, column), row, column);
    EXPECT_EQ(SquareTop(row, column), look.top) << row << "," << column;
    EXPECT_EQ(SquareBottom(row, column), look.bottom) << row << "," << column;
  }
};

TEST_F(QueenBoardTest, FreeCountFollowsTheQueensPlaced) {
  struct Case {
    const char* name;
    std::vector<Square> queens;
    std::vector<int> free_after_each;
  };
  const Case cases[] = {
      {"corner queen", {{1, 1}}, {72}},
      {"centre queen", {{5, 5}}, {64}},
      // (1, 5) stands on row 1 of (1, 1): only the 15 free squares on its own lines stop being free.
      {"second queen on an attacked square", {{1, 1}, {1, 5}}, {72, 57}},
      {"corner queen on the centre queen's diagonal", {{5, 5}, {1, 1}}, {64, 50}},
      {"second queen on a free square", {{1, 1}, {2, 3}}, {72, 49}},
      {"the five-queen cover", kFiveQueenCover, {72, 50, 30, 16, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    board.Clear();
    std::vector<Square> placed;
    for (std::size_t i = 0; i < c.queens.size(); ++i) {
      board.PlaceQueen(c.queens[i].first, c.queens[i].second, false);
      placed.push_back(c.queens[i]);
      EXPECT_EQ(board.FreeCount(), c.free_after_each[i]) << "after queen " << i + 1;
      ExpectBoardOf(placed);
    }
  }
}

TEST_F(QueenBoardTest, NoFourQueensOfTheCoverLeaveTheBoardCovered) {
  for (std::size_t left_out = 0; left_out < kFiveQueenCover.size(); ++left_out) {
    board.Clear();
    for (std::size_t i = 0; i < kFiveQueenCover.size(); ++i) {
      if (i != left_out) board.PlaceQueen(kFiveQueenCover[i].first, kFiveQueenCover[i].second, false);
    }
    EXPECT_GT(board.FreeCount(), 0) << "without queen " << left_out + 1;
  }
}

TEST_F(QueenBoardTest, RemovingAQueenRebuildsTheAttacksOfTheOthers) {
  DrawWholeBoard();
  board.PlaceQueen(1, 1, true);
  board.PlaceQueen(1, 5, true);
  board.RemoveQueen(1, 5);
  // (1, 5) and the rest of row 1 stay attacked from (1, 1); what only (1, 5) attacked is free again.
  ExpectBoardOf({{1, 1}});
  EXPECT_EQ(board.FreeCount(), 72);
  for (int column = 2; column <= 10; ++column) EXPECT_EQ(board.Square(1, column), kAttackedSquare) << column;
  EXPECT_EQ(SquareTop(1, 5), "▒▒▒▒"_cp437);
  for (int row = 1; row <= 10; ++row) {
    for (int column = 1; column <= 10; ++column) ExpectSquareShowsItsState(row, column);
  }

  board.RemoveQueen(1, 1);
  ExpectBoardOf({});
  EXPECT_EQ(board.FreeCount(), 100);
  for (int row = 1; row <= 10; ++row) {
    for (int column = 1; column <= 10; ++column) ExpectSquareShowsItsState(row, column);
  }
}

// Places and removes queens in a long fixed pseudo-random order and checks every state against the
// geometry: removal must give exactly what the remaining queens give from an empty board.
TEST_F(QueenBoardTest, ManyPlacementsAndRemovalsKeepTheBoardTrue) {
  DrawWholeBoard();
  std::vector<Square> queens;
  std::uint32_t seed = 12345;
  for (int step = 0; step < 400; ++step) {
    seed = seed * 1103515245u + 12345u;
    const int row = static_cast<int>((seed >> 16) % 10) + 1;
    const int column = static_cast<int>((seed >> 8) % 10) + 1;
    if (board.Square(row, column) == kQueenSquare) {
      board.RemoveQueen(row, column);
      std::erase(queens, Square{row, column});
    } else {
      board.PlaceQueen(row, column, true);
      queens.emplace_back(row, column);
    }
    ExpectBoardOf(queens);
    if (HasFailure()) FAIL() << "at step " << step;
  }
  for (int row = 1; row <= 10; ++row) {
    for (int column = 1; column <= 10; ++column) ExpectSquareShowsItsState(row, column);
  }
}

TEST_F(QueenBoardTest, EachStateAndClassIsDrawnInItsGlyphsAndColour) {
  board.PlaceQueen(1, 1, false);
  pc.SetColour(colour::kLightMagenta);  // a free even square must keep whatever colour is in force
  struct Case {
    int row, column;
    char state;
  };
  const Case cases[] = {
      {1, 1, kQueenSquare}, {1, 3, kAttackedSquare}, {1, 2, kAttackedSquare}, {2, 4, kFreeSquare}, {2, 3, kFreeSquare},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column));
    ASSERT_EQ(board.Square(c.row, c.column), c.state);
    const int colour_before = Attribute::Foreground(hw.screen.CurrentAttribute());
    board.DrawQueenSquare(c.row, c.column);
    const SquareLook look = LookOf(c.state, c.row, c.column);
    EXPECT_EQ(SquareTop(c.row, c.column), look.top);
    EXPECT_EQ(SquareBottom(c.row, c.column), look.bottom);
    const int drawn_in = look.colour < 0 ? colour_before : look.colour;
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(Foreground(2 * c.row - 2, 4 * c.column + 15 + i), drawn_in);
      EXPECT_EQ(Foreground(2 * c.row - 1, 4 * c.column + 15 + i), drawn_in);
    }
    EXPECT_EQ(Attribute::Foreground(hw.screen.CurrentAttribute()),
              look.colour < 0 ? colour_before : colour::kLightGrey);
  }
}

TEST_F(QueenBoardTest, PlacingDrawsOnlyTheSquaresOnTheQueensLines) {
  board.PlaceQueen(1, 1, true);
  PaintSentinel();
  const std::uint64_t cells_before = hw.screen.CellsWritten();
  board.PlaceQueen(5, 5, true);
  // (5, 5) stands on the diagonal of (1, 1): it and the free squares on its lines change; the squares
  // (1, 1) already attacks, and (1, 1) itself, must not be drawn again.
  int drawn = 0;
  for (int row = 1; row <= 10; ++row) {
    for (int column = 1; column <= 10; ++column) {
      const bool changed = ExpectedState({{1, 1}}, row, column) != ExpectedState({{1, 1}, {5, 5}}, row, column);
      EXPECT_EQ(SquareDrawnSinceSentinel(row, column), changed) << row << "," << column;
      if (changed) {
        ExpectSquareShowsItsState(row, column);
        ++drawn;
      }
    }
  }
  EXPECT_EQ(drawn, 1 + (72 - 50));  // the queen and the 22 squares it took from the free ones
  EXPECT_EQ(hw.screen.CellsWritten() - cells_before, static_cast<std::uint64_t>(8 * drawn));
}

TEST_F(QueenBoardTest, RemovingDrawsOnlyTheSquaresWhoseStateChanged) {
  board.PlaceQueen(1, 1, true);
  board.PlaceQueen(1, 5, true);
  PaintSentinel();
  const std::uint64_t cells_before = hw.screen.CellsWritten();
  board.RemoveQueen(1, 5);
  int changed_squares = 0;
  for (int row = 1; row <= 10; ++row) {
    for (int column = 1; column <= 10; ++column) {
      const bool changed = ExpectedState({{1, 1}, {1, 5}}, row, column) != ExpectedState({{1, 1}}, row, column);
      EXPECT_EQ(SquareDrawnSinceSentinel(row, column), changed) << row << "," << column;
      if (changed) {
        ExpectSquareShowsItsState(row, column);
        ++changed_squares;
      }
    }
  }
  EXPECT_EQ(changed_squares, 16);
  // The vacated square is drawn free at once and, still being attacked, drawn again: 17 squares of 8
  // cells, not the 800 of a repaint.
  EXPECT_EQ(hw.screen.CellsWritten() - cells_before, static_cast<std::uint64_t>(8 * (changed_squares + 1)));
}

// ---------------------------------------------------------------------------------------------------
// The play loop.

class RainhasTest : public HeadlessTest {
 protected:
  // The selection as the driver keeps it from the start of an attempt, to plan arrow keys.
  int row_ = 1;
  int column_ = 1;

  void PressAnyKeyOnPage() {
    hw.keys.Enter();
    row_ = column_ = 1;
  }
  void MoveSelectionTo(int row, int column) {
    for (; row_ < row; ++row_) hw.keys.Down();
    for (; row_ > row; --row_) hw.keys.Up();
    for (; column_ < column; ++column_) hw.keys.Right();
    for (; column_ > column; --column_) hw.keys.Left();
  }
  void ToggleQueensAt(const std::vector<Square>& squares) {
    for (const auto& [row, column] : squares) {
      MoveSelectionTo(row, column);
      hw.keys.Type(" ");
    }
  }
  void Play() {
    PlayUntilKeysRunOut([&] { RunRainhas(pc); });
  }
  // The cover and a sixth queen on (10, 10), then the banner's key: SeenRow shows the banner.
  void PlaySixQueensCoveringTheBoard() {
    std::vector<Square> six = {{10, 10}};
    six.insert(six.end(), kFiveQueenCover.begin(), kFiveQueenCover.end());
    PressAnyKeyOnPage();
    ToggleQueensAt(six);
    SnapshotAtNextKey();
    hw.keys.Enter();
    Play();
  }

  // The screen rows as they stood when the key about to be scripted next was read: lets a test look at a
  // screen that the same run later leaves.
  std::vector<std::string> seen_;
  void SnapshotAtNextKey() {
    const std::size_t at = hw.keys.Pending();
    hw.keys.before_read = [this, at] {
      if (hw.keys.BytesRead() != at) return;
      seen_.clear();
      for (int row = 0; row < TextScreen::kRows; ++row) seen_.push_back(Row(row));
    };
  }
  std::string SeenRow(int row) const {
    return seen_.size() == 25 ? seen_[static_cast<std::size_t>(row)] : "(not seen)";
  }

  // The text cursor sits on the third character of the square's bottom line.
  void ExpectCursorOnSquare(int row, int column) const {
    EXPECT_EQ(hw.screen.CursorRow(), 2 * row - 1);
    EXPECT_EQ(hw.screen.CursorColumn(), 4 * column + 17);
  }
  // The page's rows 13 (the title), 16 and 17 (its lines in the run's language), 20 and 21 (the original's
  // English) and 24 (the key prompt).
  using PageRows = std::array<std::string_view, 6>;
  static constexpr PageRows kPortuguesePage = {
      "     > RAINHAS",
      "     > O ataque das rainhas.",
      "       Domina o tabuleiro com o minimo numero de rainhas.",
      "     > The attack of the killer queens.",
      "       The queens must attack all the board.",
      "PRIME UMA TECLA",
  };
  void ExpectInstructionPage(const PageRows& page = kPortuguesePage) const {
    const std::array<int, 6> rows = {13, 16, 17, 20, 21, 24};
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(Row(rows[i]), page[i]) << "row " << rows[i];
  }
};

TEST_F(RainhasTest, InstructionPageIsTypedFromTheBottomAndWaitsForAKey) {
  Play();
  ExpectInstructionPage();
  for (int row : {0, 12, 14, 15, 18, 19, 22, 23}) EXPECT_EQ(Row(row), "") << row;
  EXPECT_EQ(Foreground(13, 5), colour::kGreen);
  EXPECT_EQ(Foreground(16, 7), colour::kLightGrey);
  EXPECT_EQ(Foreground(21, 7), colour::kLightGrey);
  EXPECT_EQ(Foreground(24, 0), colour::kGreen);
  // The page ends in the key wait's prompt beep: 400 Hz for 100 ms.
  const auto& events = hw.speaker.Events();
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events.end()[-2].hz, 400);
  EXPECT_EQ(events.end()[-1].hz, 0);
  EXPECT_EQ(events.end()[-1].time_ms - events.end()[-2].time_ms, 100);
}

TEST_F(RainhasTest, BoardScreenShowsTheHelpBarAndAFreshChequer) {
  PressAnyKeyOnPage();
  Play();
  const std::string help = std::string("   ") + std::string("◄,►,▲,▼"_cp437) +
                           " - SELECCIONAR     SPACE - INSERIR/RETIRAR     ESC - ABORTAR";
  ASSERT_EQ(help.size(), 70u);
  EXPECT_EQ(hw.Row(23), help + std::string(10, ' '));
  EXPECT_EQ(static_cast<int>(hw.CellAt(23, 3).glyph), 17);
  EXPECT_EQ(static_cast<int>(hw.CellAt(23, 5).glyph), 16);
  EXPECT_EQ(static_cast<int>(hw.CellAt(23, 7).glyph), 30);
  EXPECT_EQ(static_cast<int>(hw.CellAt(23, 9).glyph), 31);
  for (int column = 0; column < TextScreen::kColumns; ++column) {
    EXPECT_EQ(Foreground(23, column), colour::kGreen) << column;
    EXPECT_EQ(Background(23, column), colour::kBlue) << column;
  }
  for (int screen_row = 0; screen_row < 20; screen_row += 2) {
    const std::string pair_of_squares = screen_row % 4 == 0 ? "    ::::" : "::::    ";
    std::string line(19, ' ');
    for (int i = 0; i < 5; ++i) line += pair_of_squares;
    EXPECT_EQ(hw.Row(screen_row).substr(0, 59), line) << screen_row;
    EXPECT_EQ(hw.Row(screen_row + 1).substr(0, 59), line) << screen_row + 1;
    EXPECT_EQ(Background(screen_row, 19), colour::kBlack);
  }
  EXPECT_EQ(Foreground(0, 23), colour::kGreen);  // square (1, 2), green dots
  EXPECT_EQ(Row(20), "");
  EXPECT_EQ(Row(21), "");
  EXPECT_EQ(Row(24), "");
  // The counters come only with the first accepted key.
  EXPECT_EQ(Text(0, 0, 19), std::string(19, ' '));
  EXPECT_EQ(Text(2, 0, 19), std::string(19, ' '));
  ExpectCursorOnSquare(1, 1);
}

TEST_F(RainhasTest, SelectionMovesByArrowsAndLettersAndStopsAtTheEdges) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> keys;  // 0 begins an extended key
    Square selected;
  };
  const Case cases[] = {
      {"up at the top edge", {0, scan::kUp}, {1, 1}},
      {"left at the left edge", {0, scan::kLeft}, {1, 1}},
      {"down and right arrows", {0, scan::kDown, 0, scan::kRight, 0, scan::kRight}, {2, 3}},
      {"capital letters", {'C', 'C', 'P', 'D', 'P', 'P', 'O'}, {2, 3}},
      {"small letters", {'c', 'c', 'p', 'd', 'p', 'p', 'o'}, {2, 3}},
      {"down beyond the bottom edge", std::vector<std::uint8_t>(12, 'C'), {10, 1}},
      {"right beyond the right edge", std::vector<std::uint8_t>(12, 'p'), {1, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hw.screen.Clear();
    hw.keys.Enter();
    for (std::uint8_t key : c.keys) hw.keys.Key(key);
    Play();
    ExpectCursorOnSquare(c.selected.first, c.selected.second);
    // Every accepted key rewrites the counters, a move that hits an edge too.
    EXPECT_EQ(Text(0, 0, 10), "0 RAINHAS ");
    EXPECT_EQ(Text(2, 0, 11), "100 LIVRES ");
  }
}

TEST_F(RainhasTest, BottomRightCornerStopsTheSelection) {
  PressAnyKeyOnPage();
  for (int i = 0; i < 11; ++i) hw.keys.Down().Right();
  hw.keys.Type(" ");
  Play();
  ExpectCursorOnSquare(10, 10);
  EXPECT_EQ(Text(18, 4 * 10 + 15, 4), "┌──┐"_cp437);
}

TEST_F(RainhasTest, KeysOutsideTheSixAreIgnoredWithoutATrace) {
  PressAnyKeyOnPage();
  hw.keys.Type("xZ5q\r").F(3).Extended(scan::kHome).Key(kTab);
  Play();
  EXPECT_EQ(Text(0, 0, 19), std::string(19, ' '));
  EXPECT_EQ(Text(2, 0, 19), std::string(19, ' '));
  ExpectCursorOnSquare(1, 1);

  // And once the counters are there, an ignored key leaves them as they were.
  hw.screen.Clear();
  PressAnyKeyOnPage();
  hw.keys.Type(" ").Type("7").F(4);
  Play();
  EXPECT_EQ(Text(0, 0, 10), "1 RAINHAS ");
  EXPECT_EQ(Text(2, 0, 10), "72 LIVRES ");
  ExpectCursorOnSquare(1, 1);
}

TEST_F(RainhasTest, SpacePutsAQueenOnAFreeOrAttackedSquareAndTakesOneAway) {
  PressAnyKeyOnPage();
  ToggleQueensAt({{1, 1}});
  Play();
  EXPECT_EQ(Text(0, 0, 10), "1 RAINHAS ");
  EXPECT_EQ(Text(2, 0, 11), "72 LIVRES  ");  // the blank after the label wiped the third digit
  EXPECT_EQ(Text(0, 19, 4), "┌──┐"_cp437);
  EXPECT_EQ(Text(1, 19, 4), "└──┘"_cp437);
  EXPECT_EQ(Foreground(0, 19), colour::kRed);

  hw.screen.Clear();
  PressAnyKeyOnPage();
  ToggleQueensAt({{1, 1}, {1, 5}});  // (1, 5) is attacked by the first
  Play();
  EXPECT_EQ(Text(0, 0, 10), "2 RAINHAS ");
  EXPECT_EQ(Text(2, 0, 10), "57 LIVRES ");
  EXPECT_EQ(Text(0, 35, 4), "┌──┐"_cp437);

  hw.screen.Clear();
  PressAnyKeyOnPage();
  ToggleQueensAt({{1, 1}, {1, 5}, {1, 5}});
  Play();
  EXPECT_EQ(Text(0, 0, 10), "1 RAINHAS ");
  EXPECT_EQ(Text(2, 0, 10), "72 LIVRES ");
  EXPECT_EQ(Text(0, 35, 4), "▒▒▒▒"_cp437);
  EXPECT_EQ(Text(2, 35, 4), "::::");  // (2, 5) was only on the removed queen's column
  ExpectCursorOnSquare(1, 5);
}

TEST_F(RainhasTest, FiveQueensCoveringTheBoardSolveItAndReturn) {
  PressAnyKeyOnPage();
  ToggleQueensAt(kFiveQueenCover);
  hw.keys.Enter();  // the key after the fanfare
  const std::int64_t start = hw.clock.Now();
  RunRainhas(pc);
  EXPECT_EQ(hw.keys.Pending(), 0u);
  EXPECT_EQ(Text(21, 19, 38), "###**=- CONSEGUISTE! PARABENS! -=**###");
  EXPECT_EQ(Text(0, 0, 10), "5 RAINHAS ");
  EXPECT_EQ(Text(2, 0, 10), "0 LIVRES  ");
  // The fanfare's 5000 Hz sweep sounded, then the prompt beep of the last key wait.
  bool swept = false;
  for (const SpeakerEvent& event : hw.speaker.Events()) swept = swept || event.hz == 5000;
  EXPECT_TRUE(swept);
  EXPECT_GE(hw.clock.Now() - start, 4346);
  EXPECT_EQ(hw.speaker.Events().end()[-2].hz, 400);
}

TEST_F(RainhasTest, SuccessBannerComesTheMomentTheFifthQueenCoversTheBoard) {
  PressAnyKeyOnPage();
  ToggleQueensAt(kFiveQueenCover);
  hw.keys.Down();  // never read: the verdict comes first
  hw.keys.before_read = [&] {
    if (hw.keys.Pending() == 2) throw KeysExhausted();
  };
  Play();
  EXPECT_EQ(Text(21, 19, 38), "###**=- CONSEGUISTE! PARABENS! -=**###");
  EXPECT_EQ(hw.speaker.CurrentHz(), 0);  // the fanfare ended and the prompt beep is done
}

TEST_F(RainhasTest, SixQueensCoveringTheBoardShowTheTooManyBannerThenThePage) {
  PlaySixQueensCoveringTheBoard();
  EXPECT_EQ(SeenRow(0).substr(0, 19), "6 RAINHAS          ");
  EXPECT_EQ(SeenRow(2).substr(0, 19), "0 LIVRES           ");
  EXPECT_EQ(SeenRow(21), std::string(19, ' ') + "###**=-- DEMASIADAS RAINHAS --=**###");
  EXPECT_EQ(SeenRow(22), std::string(19, ' ') + "                     tenta novamente");
  ExpectInstructionPage();
}

TEST_F(RainhasTest, EscapeWithSixQueensShowsTheTooManyBannerFirst) {
  PressAnyKeyOnPage();
  ToggleQueensAt({{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}});
  hw.keys.Escape();
  SnapshotAtNextKey();
  hw.keys.Enter();  // the banner's key
  Play();
  EXPECT_EQ(SeenRow(0).substr(0, 19), "6 RAINHAS          ");
  EXPECT_EQ(SeenRow(21), std::string(19, ' ') + "###**=-- DEMASIADAS RAINHAS --=**###");
  ExpectInstructionPage();
}

TEST_F(RainhasTest, AFreshAttemptFollowsTheTooManyBanner) {
  PressAnyKeyOnPage();
  ToggleQueensAt({{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}});
  hw.keys.Escape().Enter();
  PressAnyKeyOnPage();
  hw.keys.Type("c");
  Play();
  EXPECT_EQ(Text(0, 0, 10), "0 RAINHAS ");
  EXPECT_EQ(Text(2, 0, 11), "100 LIVRES ");
  EXPECT_EQ(Text(0, 19, 4), "    ");
  EXPECT_EQ(Row(21), "");
  ExpectCursorOnSquare(2, 1);
}

TEST_F(RainhasTest, EscapeOrZeroWithFiveQueensOrFewerGoesStraightToThePage) {
  struct Case {
    const char* name;
    std::vector<Square> queens;
    std::uint8_t key;
  };
  const Case cases[] = {
      {"ESC on a fresh board", {}, kEscape},
      {"0 on a fresh board", {}, '0'},
      {"ESC with five queens", {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}}, kEscape},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hw.screen.Clear();
    PressAnyKeyOnPage();
    ToggleQueensAt(c.queens);
    hw.keys.Key(c.key);
    // The next read after the abort must be the page's own key wait: no banner waits for a key.
    Play();
    ExpectInstructionPage();
    EXPECT_EQ(Row(21).find("DEMASIADAS"), std::string::npos);
  }
}

// The problem played in English: every text where the Portuguese one stands, in its field.
class RainhasInEnglishTest : public RainhasTest {
 protected:
  RainhasInEnglishTest() { EXPECT_TRUE(SetLanguage("en")); }
  ~RainhasInEnglishTest() override { SetLanguage(kOriginalLanguage); }

  static constexpr PageRows kEnglishPage = {
      "     > RAINHAS (QUEENS)",
      "     > The attack of the queens.",
      "       Dominate the board with the fewest queens you can.",
      "     > The attack of the killer queens.",
      "       The queens must attack all the board.",
      "PRESS A KEY",
  };
};

TEST_F(RainhasInEnglishTest, SolvedInEnglishWithTheCountsLeftOfTheBoard) {
  PressAnyKeyOnPage();
  ToggleQueensAt(kFiveQueenCover);
  Play();  // up to the key wait after the fanfare
  // The counts end left of the board's first column (19), the label's blank over the digit a count lost.
  EXPECT_EQ(Text(0, 0, 19), "5 QUEENS           ");
  EXPECT_EQ(Text(2, 0, 19), "0 FREE SQUARES     ");
  EXPECT_EQ(Text(21, 0, 19), std::string(19, ' '));
  EXPECT_EQ(Text(21, 19, 61), "###**=- YOU DID IT! WELL DONE! -=**###" + std::string(23, ' '));
  EXPECT_EQ(Row(23), "   " + std::string("◄,►,▲,▼"_cp437) + " - SELECT     SPACE - PUT/TAKE QUEEN     ESC - ABORT");
  EXPECT_EQ(TargetsOnRow(hw, 21),
            (std::vector<std::pair<std::string, std::string>>{{"###**=- YOU DID IT! WELL DONE! -=**###", " "}}));
}

TEST_F(RainhasInEnglishTest, SixQueensAreJudgedInEnglishThenThePageComesBack) {
  PlaySixQueensCoveringTheBoard();
  EXPECT_EQ(SeenRow(0).substr(0, 19), "6 QUEENS           ");
  // The words centred in the Portuguese frame; "try again" ends where the line above it does.
  EXPECT_EQ(SeenRow(21), std::string(19, ' ') + "###**=--  TOO MANY QUEENS   --=**###");
  EXPECT_EQ(SeenRow(22), std::string(19, ' ') + "                           try again");
  ExpectInstructionPage(kEnglishPage);  // as the problem opens with it
}

// The rules page names the verdict by the words its banner shows, without the blanks that centre them.
TEST_F(RainhasTest, TheRulesNameTheTooManyVerdictByItsOwnWords) {
  using LanguageAndWords = std::pair<std::string_view, std::string_view>;
  for (const LanguageAndWords& c : {LanguageAndWords{"pt", "(DEMASIADAS RAINHAS)"}, {"en", "(TOO MANY QUEENS)"}}) {
    ASSERT_TRUE(SetLanguage(c.first));
    const std::vector<std::string> rows = RulesPageRows(RainhasDriver(pc).Rules());
    const bool named = std::any_of(rows.begin(), rows.end(),
                                   [&](const std::string& row) { return row.find(c.second) != std::string::npos; });
    EXPECT_TRUE(named) << c.first;
  }
  SetLanguage(kOriginalLanguage);
}

}  // namespace
}  // namespace problemas::testing
