#include <array>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "click_identity.hpp"
#include "headless_fixture.hpp"
#include "platform/translation.hpp"
#include "problems/cavalos/cavalos.hpp"
#include "problems/cavalos/knight_board.hpp"
#include "solutions.hpp"

namespace problemas::testing {
namespace {

// The shortest swap, as pairs of cells typed at the two prompts.
const std::string kSixteenMoves = SolutionKeys("cavalos");
// The same swap with the first knight moved out and straight back once.
const std::string kEighteenMoves = "1661" + kSixteenMoves;

// The five leading blanks are part of the row, so the text starts at column 5, where the colour
// checks look.
constexpr std::string_view kTitleRow = "     > CAVALOS";
constexpr std::string_view kPortugueseRow = "     > Troca as posicoes entre os cavalos de cima e os cavalos de baixo.";
constexpr std::string_view kEnglishRow = "     > Swap the horses.";
// 22 characters with the three trailing blanks, which is why the cursor waits at column 40 + 22 =
// 62. A row read without its trailing blanks shows only the first 19.
constexpr std::string_view kFirstPrompt = "MOVER DE...  [1..9]   ";
constexpr std::string_view kTooManyRow = "#######*****===-- DEMASIADOS MOVIMENTOS --===*****#######";
constexpr std::string_view kTryAgainRow = "                  tenta novamente";
// The 14 leading blanks and the text take 59 columns, so a full row needs 21 more blanks to reach
// 80.
constexpr std::string_view kSolvedRow = "              #######*****===-- PARABENS! --===*****#######";

// The three inside rows of a cell as the player sees them.
constexpr std::array<std::string_view, 3> kUpperFigure = {R"(\\\///)", R"( \\// )", R"(  \/  )"};
constexpr std::array<std::string_view, 3> kLowerFigure = {R"(  /\  )", R"( //\\ )", R"(///\\\)"};

// Holds the screen by value, so what the program draws later does not change an earlier snapshot.
struct Snapshot {
  TextScreen screen;
  std::int64_t time_ms;
};

class CavalosTest : public HeadlessTest {
 protected:
  // The hook is set before a test can play anything, so snapshot 0 belongs to the first key byte
  // and the indexes stay in step with the queued keys.
  CavalosTest() {
    hw.keys.before_read = [this] { snapshots_.push_back({hw.screen, hw.clock.Now()}); };
  }

  // Plays Cavalos on the keys typed so far; true when it returned to its caller (the problem solved),
  // false when it was still waiting for a key.
  bool Play() {
    // Only running out of keys counts as still waiting; another exception goes through and fails
    // the test.
    try {
      RunCavalos(pc);
      return true;
    } catch (const KeysExhausted&) {
      return false;
    }
  }

  // The screen and the time as they stood when key byte n (from 0) was about to be read.
  const Snapshot& AtRead(std::size_t n) const { return snapshots_.at(n); }
  // Gives the full 80 columns, so comparisons with it must spell out the trailing blanks; the
  // fixture's Row gives an empty string for a blank row.
  static std::string RowOf(const TextScreen& screen, int row) { return screen.RowText(row); }

  // The inside of cell k: left column 5, 13 or 21; top row 12, 8 or 4.
  static int CellColumn(int k) { return 8 * ((k - 1) % 3) + 5; }
  // The keypad has 1 2 3 at the bottom, so higher numbers stand higher on the screen: cell 8 has
  // its corner at row 12 - 4 * 2 = 4, column 8 * 1 + 5 = 13.
  static int CellRow(int k) { return 12 - 4 * ((k - 1) / 3); }
  std::string CellLine(int k, int line) const { return Text(CellRow(k) + line, CellColumn(k), 6); }
  void ExpectCellShows(int k, const std::array<std::string_view, 3>& lines, int colour) {
    for (int line = 0; line < 3; ++line) {
      EXPECT_EQ(CellLine(k, line), lines[static_cast<std::size_t>(line)]) << "cell " << k << " line " << line;
      // The colour is sampled in the cell's first column. On some lines of a figure that is a
      // blank, so the blanks must carry the figure's colour too.
      EXPECT_EQ(Foreground(CellRow(k) + line, CellColumn(k)), colour) << "cell " << k << " line " << line;
    }
  }
  // An empty cell shows its number, in the colour in force when it was written.
  void ExpectCellEmpty(int k, int colour) {
    // The five blanks fill the cell's width of six, so a leftover piece of a knight's bottom line
    // would fail the comparison.
    const std::string number = std::to_string(k) + "     ";
    for (int line = 0; line < 2; ++line) EXPECT_EQ(CellLine(k, line), "      ") << "cell " << k;
    EXPECT_EQ(CellLine(k, 2), number) << "cell " << k;
    EXPECT_EQ(Foreground(CellRow(k) + 2, CellColumn(k)), colour) << "cell " << k;
  }
  // 24 columns hold the label, the number and blanks after it: "movimento  actual : " takes 20,
  // leaving four for the number and its padding.
  std::string Counter() const { return Text(6, 40, 24); }

  // Entry n belongs to key byte n. The vector grows during a run, so references from AtRead are to
  // be taken after Play has ended.
  std::vector<Snapshot> snapshots_;
};

// With no keys queued the run stops at its first read, so the final screen is the page itself.
TEST_F(CavalosTest, InstructionPageIsTypedFromTheBottomAndWaitsForAKey) {
  EXPECT_FALSE(Play());
  EXPECT_EQ(Row(16), kTitleRow);
  EXPECT_EQ(Row(19), kPortugueseRow);
  EXPECT_EQ(Row(21), kEnglishRow);
  // Read at full width, because the blank after the prompt is part of the check: 16 characters put
  // the cursor at column 16.
  EXPECT_EQ(hw.Row(24).substr(0, 16), "PRIME UMA TECLA ");
  for (int row : {17, 18, 20, 22, 23}) EXPECT_EQ(Row(row), "") << "row " << row;
  EXPECT_EQ(Foreground(16, 5), colour::kGreen);
  EXPECT_EQ(Foreground(19, 5), colour::kLightGrey);
  EXPECT_EQ(Foreground(21, 5), colour::kLightGrey);
  EXPECT_EQ(Foreground(24, 0), colour::kGreen);
  EXPECT_EQ(hw.screen.CursorRow(), 24);
  EXPECT_EQ(hw.screen.CursorColumn(), 16);
}

TEST_F(CavalosTest, AttemptScreenShowsTheFrameTheKnightsTheCountersAndTheHelpBar) {
  hw.keys.Type(" ");
  EXPECT_FALSE(Play());
  // Three blanks, then 26 blocks: three cells of 6 and four walls of 2. The frame therefore covers
  // columns 3 to 28, and a board row is compared over 29 columns.
  const std::string border = "   " + std::string("▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓"_cp437);
  const auto frame = [](std::string_view a, std::string_view b, std::string_view c) {
    return "   " + std::string("▓▓"_cp437) + std::string(a) + std::string("▓▓"_cp437) + std::string(b) +
           std::string("▓▓"_cp437) + std::string(c) + std::string("▓▓"_cp437);
  };
  // Rows 3 to 15 of the screen: borders at 3, 7, 11 and 15 with three inside lines between them.
  // Cells 7 to 9 come first and 1 to 3 last.
  const std::array<std::string, 13> expected = {
      border,
      frame(kUpperFigure[0], "      ", kUpperFigure[0]),
      frame(kUpperFigure[1], "      ", kUpperFigure[1]),
      frame(kUpperFigure[2], "8     ", kUpperFigure[2]),
      border,
      frame("      ", "      ", "      "),
      frame("      ", "      ", "      "),
      frame("4     ", "5     ", "6     "),
      border,
      frame(kLowerFigure[0], "      ", kLowerFigure[0]),
      frame(kLowerFigure[1], "      ", kLowerFigure[1]),
      frame(kLowerFigure[2], "2     ", kLowerFigure[2]),
      border,
  };
  for (int row = 3; row <= 15; ++row) {
    EXPECT_EQ(Text(row, 0, 29), expected[static_cast<std::size_t>(row - 3)]) << "row " << row;
  }
  // Row 23 is left out because it holds the help bar, rows 3 to 15 because the board and the
  // counters stand there.
  for (int row : {0, 1, 2, 16, 17, 18, 19, 20, 21, 22, 24}) EXPECT_EQ(Row(row), "") << "row " << row;
  EXPECT_EQ(Text(5, 40, 22), "movimentos minimos: 16");
  EXPECT_EQ(Row(6).substr(29), std::string(11, ' ') + "movimento  actual : 0");
  // Row drops trailing blanks, so the prompt is cut to its 19 visible characters; the 11 blanks
  // lead from the frame's end at column 29 to column 40.
  EXPECT_EQ(Row(13).substr(29), std::string(11, ' ') + std::string(kFirstPrompt).substr(0, 19));
  EXPECT_EQ(Row(23), "   1,2,3,4,5,6,7,8,9 - MOVER    ESC - ABORTAR");

  EXPECT_EQ(Foreground(3, 3), colour::kGreen);   // frame
  EXPECT_EQ(Foreground(6, 13), colour::kGreen);  // cell number 8
  EXPECT_EQ(Foreground(5, 40), colour::kGreen);
  EXPECT_EQ(Foreground(6, 40), colour::kGreen);
  EXPECT_EQ(Foreground(13, 40), colour::kGreen);
  ExpectCellShows(7, kUpperFigure, colour::kRed);
  ExpectCellShows(9, kUpperFigure, colour::kRed);
  ExpectCellShows(1, kLowerFigure, colour::kBlue);
  ExpectCellShows(3, kLowerFigure, colour::kBlue);
  // Column 44 is the last letter of the bar's text and 79 lies far beyond it, so the blue must run
  // across the whole row.
  for (int column : {0, 44, 79}) {
    EXPECT_EQ(Foreground(23, column), colour::kGreen) << column;
    EXPECT_EQ(Background(23, column), colour::kBlue) << column;
  }
  EXPECT_EQ(Background(13, 40), colour::kBlack);
  // After the blue bar the drawing colour must be green on black again, or the text written next
  // would take the bar's background.
  EXPECT_EQ(hw.screen.CurrentAttribute(), Attribute::Make(colour::kGreen, colour::kBlack));
}

// The rule on its own, on boards written as cells 1 to 9.
TEST_F(CavalosTest, KnightMoveRule) {
  struct Case {
    std::string_view board;
    int from;
    int to;
    bool valid;
  };
  const Case cases[] = {
      {kKnightStart, 1, 6, true},  {kKnightStart, 1, 8, true},  {kKnightStart, 7, 2, true},
      {kKnightStart, 7, 6, true},  {kKnightStart, 9, 4, true},  {kKnightStart, 3, 8, true},
      {kKnightStart, 1, 2, false}, {kKnightStart, 1, 5, false}, {kKnightStart, 1, 4, false},
      {kKnightStart, 1, 1, false}, {kKnightStart, 1, 3, false}, {kKnightStart, 7, 9, false},
      {kKnightStart, 2, 7, false},  // nothing to move
      {kKnightStart, 6, 1, false},  // nothing to move, and the target is taken
      {"^     v^v", 1, 8, false},   // after 3 -> 8 the target is taken
      {"^     v^v", 1, 6, true},   {"^     v^v", 8, 3, true},   {"    ^    ", 5, 1, false},
      {"    ^    ", 5, 3, false},  {"    ^    ", 5, 7, false},  {"    ^    ", 5, 9, false},
      {"    ^    ", 5, 5, false},
  };
  KnightAttempt attempt(pc);
  for (const Case& c : cases) {
    attempt.SetUpKnights(c.board);
    EXPECT_EQ(attempt.CheckKnightMove(c.from, c.to), c.valid) << "\"" << c.board << "\" " << c.from << " -> " << c.to;
  }
}

// Against the geometry of the keypad: a lone knight may go exactly one column and two rows, or two columns
// and one row, away; nothing reaches the centre or leaves it.
TEST_F(CavalosTest, KnightTargetsAreTheKnightsMovesOfTheKeypad) {
  KnightAttempt attempt(pc);
  for (int from = 1; from <= 9; ++from) {
    for (int to = 1; to <= 9; ++to) {
      std::string board(9, ' ');
      board[static_cast<std::size_t>(from - 1)] = 'v';
      attempt.SetUpKnights(board);
      const int columns = std::abs((from - 1) % 3 - (to - 1) % 3);
      const int rows = std::abs((from - 1) / 3 - (to - 1) / 3);
      const bool knights_move = (columns == 1 && rows == 2) || (columns == 2 && rows == 1);
      EXPECT_EQ(attempt.CheckKnightMove(from, to), knights_move) << from << " -> " << to;
    }
  }
  // Every other cell holds a knight: still none of them may go to the centre.
  for (int from = 1; from <= 9; ++from) {
    attempt.SetUpKnights("^^^^ ^^^^");
    EXPECT_FALSE(attempt.CheckKnightMove(from, 5)) << from << " -> 5";
  }
}

TEST_F(CavalosTest, FirstMoveRedrawsBothCellsAndTurnsTheTextLightGrey) {
  // Byte 0 passes the page, byte 1 names the cell to leave and byte 2 the target, so the snapshot
  // at read 2 shows the second prompt before the move is made.
  hw.keys.Type(" 16");
  EXPECT_FALSE(Play());
  // The second prompt, written before the move, is green; the number of the first vacated cell too.
  const TextScreen& before_move = AtRead(2).screen;
  // The second prompt has 24 characters with its blanks, two more than the first; the four blanks
  // after it extend the check to column 67.
  EXPECT_EQ(RowOf(before_move, 13).substr(40, 28), "DE 1 PARA...  [6,8]     " + std::string(4, ' '));
  EXPECT_EQ(Attribute::Foreground(before_move.At(13, 40).attribute), colour::kGreen);
  // The cursor waits after each prompt's trailing blanks: column 62 for the first, 64 for the second.
  EXPECT_EQ(AtRead(1).screen.CursorRow(), 13);
  EXPECT_EQ(AtRead(1).screen.CursorColumn(), 62);
  EXPECT_EQ(before_move.CursorRow(), 13);
  EXPECT_EQ(before_move.CursorColumn(), 64);

  // The vacated cell's number is written before the text turns light grey, so it keeps green while
  // the counter and the next prompt do not.
  ExpectCellEmpty(1, colour::kGreen);
  ExpectCellShows(6, kLowerFigure, colour::kBlue);
  ExpectCellShows(3, kLowerFigure, colour::kBlue);
  EXPECT_EQ(Counter(), "movimento  actual : 1   ");
  EXPECT_EQ(Foreground(6, 40), colour::kLightGrey);
  // The first prompt is shorter than the one it replaces, so the check runs on for six columns to
  // catch remains of the longer text.
  EXPECT_EQ(Text(13, 40, 28), std::string(kFirstPrompt) + std::string(6, ' '));
  EXPECT_EQ(Foreground(13, 40), colour::kLightGrey);
}

TEST_F(CavalosTest, LaterVacatedCellsAndPromptsAreLightGrey) {
  // Two moves, 1 -> 6 and 7 -> 2. The second finds the text already light grey, while the number
  // in cell 1 is not redrawn and stays green.
  hw.keys.Type(" 1672");
  EXPECT_FALSE(Play());
  ExpectCellEmpty(7, colour::kLightGrey);
  ExpectCellEmpty(1, colour::kGreen);
  ExpectCellShows(2, kUpperFigure, colour::kRed);
  EXPECT_EQ(Counter(), "movimento  actual : 2   ");
  EXPECT_EQ(Foreground(13, 40), colour::kLightGrey);
}

TEST_F(CavalosTest, TheCentreOffersNoTargetsAndAnyMoveFromItIsRefused) {
  // The centre is empty but still accepted at the first prompt: the second prompt appears with
  // dashes for targets, and the 4 is then refused.
  hw.keys.Type(" 54");
  EXPECT_FALSE(Play());
  EXPECT_EQ(RowOf(AtRead(2).screen, 13).substr(40, 28), "DE 5 PARA...  [-,-]     " + std::string(4, ' '));
  EXPECT_EQ(Text(13, 40, 28), std::string(kFirstPrompt) + std::string(6, ' '));
  EXPECT_EQ(Counter(), "movimento  actual : 0   ");
  ExpectCellEmpty(4, colour::kGreen);
  ExpectCellEmpty(5, colour::kGreen);
}

TEST_F(CavalosTest, RefusedMovesChangeNothingButThePrompt) {
  // 5 -> 4 (the centre), 2 -> 7 (an empty cell, whose targets are still named), 1 -> 3 (not a knight's
  // move onto a knight), 1 -> 1 (itself).
  hw.keys.Type(" 5").Type("4").Type("2");
  // Bytes 0 to 3 are the space, 5, 4 and 2, so read 4 is the moment the prompt for cell 2 is
  // waiting.
  const std::size_t empty_cell_prompt = 4;
  hw.keys.Type("7").Type("13").Type("11");
  EXPECT_FALSE(Play());
  EXPECT_EQ(RowOf(AtRead(empty_cell_prompt).screen, 13).substr(40, 24), "DE 2 PARA...  [7,9]     ");
  EXPECT_EQ(Text(13, 40, 28), std::string(kFirstPrompt) + std::string(6, ' '));
  EXPECT_EQ(Counter(), "movimento  actual : 0   ");
  ExpectCellShows(1, kLowerFigure, colour::kBlue);
  ExpectCellShows(3, kLowerFigure, colour::kBlue);
  ExpectCellShows(7, kUpperFigure, colour::kRed);
  ExpectCellShows(9, kUpperFigure, colour::kRed);
  // The empty cells must still show their green numbers, so a refused move has not redrawn them in
  // another colour either.
  for (int k : {2, 4, 5, 6, 8}) ExpectCellEmpty(k, colour::kGreen);
  EXPECT_EQ(Foreground(13, 40), colour::kGreen);  // still green: no move was made
}

TEST_F(CavalosTest, OtherKeysAreIgnoredAtBothPrompts) {
  hw.keys.Type(" ").Type("a").Up().Enter().F(3).Type("1").Type("x").Left().Key(13).Down().Type("6");
  EXPECT_FALSE(Play());
  EXPECT_EQ(Counter(), "movimento  actual : 1   ");
  ExpectCellShows(6, kLowerFigure, colour::kBlue);
  ExpectCellEmpty(1, colour::kGreen);
}

// ESC and "0" give up the attempt at either prompt, also after moves were made: the page comes back at
// once and the next attempt starts afresh.
TEST_F(CavalosTest, EscOrZeroAtEitherPromptStartsAgainFromThePage) {
  // The key is a byte rather than text, so that ESC, 27, and the character '0' go through the same
  // path.
  struct Case {
    const char* name;
    std::string_view before;  // after the move 1 -> 6
    std::uint8_t key;
  };
  const Case cases[] = {
      {"ESC at the first prompt", "", 27},
      {"0 at the first prompt", "", '0'},
      {"ESC at the second prompt", "3", 27},
      {"0 at the second prompt", "3", '0'},
      {"ESC at the second prompt after the centre", "5", 27},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own machine, so the screen and key counts of one cannot leak into the
    // next.
    HeadlessPc machine;
    Pc local_pc(machine.AsDevices());
    std::vector<std::string> page_rows;
    machine.keys.Type(" 16").Type(c.before).Key(c.key);
    // Nothing has been read yet, so the number of queued bytes is the index of the next one typed.
    // For ESC after " 16" and "3" that is 5, the space that leaves the page.
    const std::uint64_t page_key = machine.keys.Pending();
    machine.keys.Type(" ");
    machine.keys.before_read = [&] {
      // The bytes read so far equal the index of the byte about to be read, so this picks the
      // moment the page waits for its key.
      if (machine.keys.BytesRead() == page_key) {
        for (int row = 0; row < TextScreen::kRows; ++row) page_rows.push_back(machine.Row(row));
      }
    };
    // An abandoned attempt leads back to the page and not to the caller, so the run can end only
    // by lack of keys.
    EXPECT_THROW(RunCavalos(local_pc), KeysExhausted);
    // 25 rows mean the page was captured exactly once; the checks below index into them.
    ASSERT_EQ(page_rows.size(), 25u);
    EXPECT_EQ(page_rows[16].substr(0, kTitleRow.size()), kTitleRow);
    EXPECT_EQ(page_rows[19].substr(0, kPortugueseRow.size()), kPortugueseRow);
    EXPECT_EQ(page_rows[24].substr(0, 16), "PRIME UMA TECLA ");
    EXPECT_EQ(page_rows[3], std::string(80, ' '));  // no board left behind

    EXPECT_EQ(machine.Row(6).substr(40, 24), "movimento  actual : 0   ");
    // Cell 1 has its knight again and cell 6 is empty, so the move 1 -> 6 made before giving up
    // was undone by the new attempt.
    EXPECT_EQ(machine.Row(14).substr(5, 6), kLowerFigure[2]);
    EXPECT_EQ(machine.Row(10).substr(21, 6), "6     ");
    EXPECT_EQ(machine.Row(13).substr(40, 28), std::string(kFirstPrompt) + std::string(6, ' '));
    // Row 18 is where a verdict would stand; giving up shows none.
    EXPECT_EQ(machine.Row(18), std::string(80, ' '));
  }
}

TEST_F(CavalosTest, SixteenMovesSolveItWithTheBannerAndTheFanfare) {
  hw.keys.Type(" ").Type(kSixteenMoves);
  // One space and 32 digits are queued, so the last digit is byte 32; the space typed next, which
  // leaves the banner, is byte 33.
  const std::size_t last_move_key = hw.keys.Pending() - 1;
  hw.keys.Type(" ");
  const std::size_t banner_key = hw.keys.Pending() - 1;
  ASSERT_TRUE(Play());
  EXPECT_EQ(hw.keys.Pending(), 0u);

  const TextScreen& banner = AtRead(banner_key).screen;
  EXPECT_EQ(RowOf(banner, 18), std::string(kSolvedRow) + std::string(21, ' '));
  EXPECT_EQ(RowOf(banner, 19), std::string(80, ' '));
  EXPECT_EQ(Attribute::Foreground(banner.At(18, 14).attribute), colour::kLightGrey);
  EXPECT_EQ(RowOf(banner, 6).substr(40, 22), "movimento  actual : 16");
  // The last prompt stays on the screen under the banner.
  EXPECT_EQ(RowOf(banner, 13).substr(40, 28), "DE 4 PARA...  [3,9]     " + std::string(4, ' '));
  // The knights have changed sides: upper figures in cells 1 and 3, from row 12, and lower ones in
  // cells 7 and 9, from row 4.
  for (int row = 0; row < 3; ++row) {
    const std::size_t at = static_cast<std::size_t>(row);
    EXPECT_EQ(RowOf(banner, 12 + row).substr(5, 6), kUpperFigure[at]);
    EXPECT_EQ(RowOf(banner, 12 + row).substr(21, 6), kUpperFigure[at]);
    EXPECT_EQ(RowOf(banner, 4 + row).substr(5, 6), kLowerFigure[at]);
    EXPECT_EQ(RowOf(banner, 4 + row).substr(21, 6), kLowerFigure[at]);
  }

  // The last move's key click, the fanfare, the banner's prompt beep.
  EXPECT_EQ(AtRead(banner_key).time_ms - AtRead(last_move_key).time_ms, 10 + 4346 + 100);
  ASSERT_FALSE(hw.speaker.Events().empty());
  EXPECT_EQ(hw.speaker.CurrentHz(), 0);
  bool fanfare_started = false;
  for (const SpeakerEvent& event : hw.speaker.Events()) {
    // The fanfare must begin with 1000 Hz right after the 10 ms key click, so both the time and
    // the pitch have to match.
    if (event.time_ms == AtRead(last_move_key).time_ms + 10 && event.hz == 1000) fanfare_started = true;
  }
  EXPECT_TRUE(fanfare_started);
}

TEST_F(CavalosTest, EighteenMovesAreRefusedAndThePageComesBack) {
  hw.keys.Type(" ").Type(kEighteenMoves);
  // Taken before the space is typed, so it is that space's index: 1 + 36 digits = 37.
  const std::size_t verdict_key = hw.keys.Pending();
  hw.keys.Type(" ");
  // The swap is complete on the board, but two moves over the minimum, so the program goes back to
  // the page and waits instead of returning.
  EXPECT_FALSE(Play());

  const TextScreen& verdict = AtRead(verdict_key).screen;
  EXPECT_EQ(RowOf(verdict, 18).substr(0, 57), kTooManyRow);
  EXPECT_EQ(RowOf(verdict, 19), std::string(kTryAgainRow) + std::string(80 - kTryAgainRow.size(), ' '));
  EXPECT_EQ(RowOf(verdict, 6).substr(40, 22), "movimento  actual : 18");
  EXPECT_EQ(Attribute::Foreground(verdict.At(18, 0).attribute), colour::kLightGrey);
  EXPECT_EQ(hw.speaker.CurrentHz(), 0);
  // The pitch that opens the fanfare must not occur anywhere in the run, not only after the last
  // move.
  for (const SpeakerEvent& event : hw.speaker.Events()) EXPECT_NE(event.hz, 1000) << "no fanfare";

  // After the key: the page again, waiting for its key.
  EXPECT_EQ(Row(16), kTitleRow);
  EXPECT_EQ(Row(21), kEnglishRow);
  EXPECT_EQ(hw.Row(24).substr(0, 16), "PRIME UMA TECLA ");
}

TEST_F(CavalosTest, TheTwentyFirstMoveIsMadeThenTheAttemptEnds) {
  hw.keys.Type(" ");
  // Each round moves the knight from 1 to 6 and back, so ten rounds make 20 moves and leave the
  // board as it began.
  for (int i = 0; i < 10; ++i) hw.keys.Type("1661");
  // 1 + 40 bytes are queued, so this is byte 41, read at the first prompt after move 20; after
  // "16" the verdict's key is byte 43.
  const std::size_t twenty_first = hw.keys.Pending();
  hw.keys.Type("16");
  const std::size_t limit_key = hw.keys.Pending();
  hw.keys.Type(" ");
  EXPECT_FALSE(Play());

  // Twenty moves leave the attempt going.
  const TextScreen& after_twenty = AtRead(twenty_first).screen;
  EXPECT_EQ(RowOf(after_twenty, 6).substr(40, 22), "movimento  actual : 20");
  EXPECT_EQ(RowOf(after_twenty, 13).substr(40, 22), kFirstPrompt);
  EXPECT_EQ(RowOf(after_twenty, 18), std::string(80, ' '));

  const TextScreen& limit = AtRead(limit_key).screen;
  EXPECT_EQ(RowOf(limit, 6).substr(40, 22), "movimento  actual : 21");
  for (int row = 0; row < 3; ++row) {
    // The knight stands in cell 6 and cell 1 shows its number, so move 21 was drawn before the
    // verdict appeared.
    EXPECT_EQ(RowOf(limit, 8 + row).substr(21, 6), kLowerFigure[static_cast<std::size_t>(row)]);
  }
  EXPECT_EQ(RowOf(limit, 14).substr(5, 6), "1     ");
  EXPECT_EQ(RowOf(limit, 18).substr(0, 57), kTooManyRow);
  EXPECT_EQ(RowOf(limit, 19).substr(0, 35), std::string(kTryAgainRow) + "  ");
  EXPECT_EQ(RowOf(limit, 13).substr(40, 24), "DE 1 PARA...  [6,8]     ");

  EXPECT_EQ(Row(16), kTitleRow);
  EXPECT_EQ(hw.Row(24).substr(0, 16), "PRIME UMA TECLA ");
}

// The problem played in English: every text where the Portuguese one stands, in its field.
class CavalosInEnglishTest : public CavalosTest {
 protected:
  CavalosInEnglishTest() { EXPECT_TRUE(SetLanguage("en")); }
  ~CavalosInEnglishTest() override { SetLanguage(kOriginalLanguage); }
};

TEST_F(CavalosInEnglishTest, SolvedInEnglishFromThePageToTheBanner) {
  hw.keys.Type(" ").Type(kSixteenMoves);
  const std::size_t banner_key = hw.keys.Pending();
  hw.keys.Type(" ");
  ASSERT_TRUE(Play());

  const TextScreen& page = AtRead(0).screen;
  EXPECT_EQ(TrimmedRow(page, 16), "     > CAVALOS (KNIGHTS)");
  EXPECT_EQ(TrimmedRow(page, 19), "     > Swap the knights at the top with the knights at the bottom.");
  EXPECT_EQ(TrimmedRow(page, 21), kEnglishRow);
  EXPECT_EQ(TrimmedRow(page, 24), "PRESS A KEY");

  // The texts right of the board, each from the Portuguese one's column; the prompt within the 28 columns
  // its blanks clear, the cursor behind its trailing blanks.
  const TextScreen& board = AtRead(1).screen;
  EXPECT_EQ(RowOf(board, 5).substr(29), std::string(11, ' ') + "least moves needed: 16" + std::string(18, ' '));
  EXPECT_EQ(RowOf(board, 6).substr(29), std::string(11, ' ') + "current move count: 0" + std::string(19, ' '));
  EXPECT_EQ(RowOf(board, 13).substr(29), std::string(11, ' ') + "MOVE FROM...  [1..9]" + std::string(20, ' '));
  EXPECT_EQ(board.CursorColumn(), 63);
  EXPECT_EQ(TrimmedRow(board, 23), "   1,2,3,4,5,6,7,8,9 - MOVE     ESC - ABORT");
  EXPECT_EQ(RowOf(AtRead(2).screen, 13).substr(40), "FROM 1 TO...  [6,8]" + std::string(21, ' '));
  EXPECT_EQ(AtRead(2).screen.CursorColumn(), 64);

  const TextScreen& banner = AtRead(banner_key).screen;
  EXPECT_EQ(TrimmedRow(banner, 18), "              #######*****===-- WELL DONE! --===*****#######");
  EXPECT_EQ(TrimmedRow(banner, 19), "");
  EXPECT_EQ(RowOf(banner, 6).substr(40, 22), "current move count: 16");
  EXPECT_EQ(RowOf(banner, 13).substr(40), "FROM 4 TO...  [3,9]" + std::string(21, ' '));
}

TEST_F(CavalosInEnglishTest, TooManyMovesAreJudgedInEnglishThenThePageComesBack) {
  hw.keys.Type(" ").Type(kEighteenMoves);
  const std::size_t verdict_key = hw.keys.Pending();
  hw.keys.Type(" ");
  EXPECT_FALSE(Play());
  const TextScreen& verdict = AtRead(verdict_key).screen;
  EXPECT_EQ(TrimmedRow(verdict, 18), "#######*****===--    TOO MANY MOVES    --===*****#######");
  EXPECT_EQ(TrimmedRow(verdict, 19), "                  try again");
  EXPECT_EQ(RowOf(verdict, 5).substr(40, 22), "least moves needed: 16");
  EXPECT_EQ(RowOf(verdict, 6).substr(40, 22), "current move count: 18");
  EXPECT_EQ(RowOf(verdict, 13).substr(40), "FROM 4 TO...  [3,9]" + std::string(21, ' '));
  EXPECT_EQ(Row(16), "     > CAVALOS (KNIGHTS)");
  EXPECT_EQ(Row(24), "PRESS A KEY");
}

// What a player who hears the screen is told: the cells as they stand, and a move the rules refuse, as
// the verdict of the next read.
TEST_F(CavalosInEnglishTest, TheCellsAndTheRefusedMovesAreToldInEnglish) {
  hw.keys.Type(" ");
  EXPECT_FALSE(Play());
  std::vector<std::string> names;
  for (const PointerTarget& target : hw.keys.OfferedTargets()) {
    if (target.role == TargetRole::kBoard) names.push_back(target.name);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"square 1, lower knight", "square 2, empty", "square 3, lower knight",
                                             "square 4, empty", "square 5, empty", "square 6, empty",
                                             "square 7, upper knight", "square 8, empty", "square 9, upper knight"}));
  // The help bar's key names, clicked as translated.
  EXPECT_EQ(TargetsOnRow(hw, 23).back(), (std::pair<std::string, std::string>{"ESC - ABORT", "\x1b"}));

  struct Case {
    std::string_view keys;
    std::string_view told;
  };
  for (const Case& c :
       {Case{"51", "square 5 is empty"}, Case{"12", "no jump from 1 to 2"}, Case{"1676", "square 6 is taken"}}) {
    SCOPED_TRACE(std::string(c.keys));
    HeadlessPc machine;
    Pc local_pc(machine.AsDevices());
    machine.keys.Type(" ").Type(c.keys);
    EXPECT_THROW(RunCavalos(local_pc), KeysExhausted);
    std::vector<std::string> verdicts;
    for (const PointerTarget& target : machine.keys.OfferedTargets()) {
      if (target.role == TargetRole::kVerdict) verdicts.push_back(target.name);
    }
    EXPECT_EQ(verdicts, std::vector<std::string>{std::string(c.told)});
  }
}

}  // namespace
}  // namespace problemas::testing
