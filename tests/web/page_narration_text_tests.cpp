#include "platform/web/page_narration_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "narration/narration_fixture.hpp"

namespace problemas {
namespace {

// The text is bytes of the screen's own character set, one a cell; the cast keeps "\xC9" at 201
// where char is signed.
void WriteAt(TextScreen& screen, int row, int column, std::string_view text) {
  screen.MoveCursor(row, column);
  for (const char c : text) screen.Write(static_cast<std::uint8_t>(c));
}

// Each empty row brings its comma in front, so the result can only follow a first row.
std::string Blanks(int count) {
  std::string rows;
  for (int i = 0; i < count; ++i) rows += ",\"\"";
  return rows;
}

TEST(PageNarrationTextTest, OneReadIsItsUtterancesTheMirrorAndTheGridAsJson) {
  TextScreen screen;
  // Quotes and a frame's glyph on the rows; two cells of a board on row 3.
  WriteAt(screen, 0, 0, "Diz \"sim\" ou nao");
  WriteAt(screen, 1, 0, "\xC9\xCD\xCD\xBB");
  // Given right to left, but the grid lists them by column. The third has no name or board role
  // and stays out of it.
  const std::vector<PointerTarget> targets = {
      {{3, 10, 3, 12}, "2", "casa 2, vazia", TargetRole::kBoard},
      {{3, 0, 3, 2}, "1", "casa 1, cavalo de cima", TargetRole::kBoard},
      {{24, 0, 24, 5}, "\x1b"},
  };
  Narrator narrator;
  const std::vector<Utterance> told = {{"PARABENS!", true}, {"linha\ncom \"aspas\" \\\t", false}};
  narrator.AtKeyRead(screen, targets);
  // Only 24 rows are blank after the first, so row 1, which holds nothing but frame glyphs, must
  // come out empty too.
  EXPECT_EQ(NarrationJson(told, narrator),
            "{\"told\":[{\"text\":\"PARABENS!\",\"verdict\":true},"
            "{\"text\":\"linha\\ncom \\\"aspas\\\" \\\\\\u0009\",\"verdict\":false}],"
            "\"rows\":[\"Diz \\\"sim\\\" ou nao\"" +
                Blanks(24) +
                "],"
                "\"grid\":[[\"casa 1, cavalo de cima\",\"casa 2, vazia\"]]}");
}

TEST(PageNarrationTextTest, TheRereadingKeysReadWhatTheNarrationFloorReads) {
  // The page's three uses are the floor's three re-readings (which say the same words in every front end),
  // by the same letters as the terminal and the window take.
  struct Case {
    char32_t letter;
    DomKeyUse use;
    Reread reread;
  };
  const Case cases[] = {{U'L', DomKeyUse::kReadScreen, Reread::kScreen},
                        {U'J', DomKeyUse::kReadBoard, Reread::kBoard},
                        {U'U', DomKeyUse::kReadLast, Reread::kLastUtterance}};
  for (const Case& c : cases) {
    const std::u32string key(1, c.letter);
    const std::u32string code = U"Key" + key;
    KeyStream keys;
    EXPECT_EQ(TranslatePageKey({key, code, /*shift=*/true, false, /*alt=*/true}, keys), c.use);
    EXPECT_EQ(RereadOfUse(c.use), c.reread);
    EXPECT_EQ(RereadOfLetter(c.letter), c.reread);
    EXPECT_EQ(UseOfReread(c.reread), c.use);
  }
  for (const DomKeyUse other : {DomKeyUse::kGame, DomKeyUse::kBrowsers, DomKeyUse::kToggleFullScreen}) {
    EXPECT_EQ(RereadOfUse(other), std::nullopt);
  }
}

TEST(PageNarrationTextTest, DivisaosGridIsOneRowOfThreeContainersInTheScreensOrder) {
  // The containers' tops differ with their heights; they stand side by side, 1, 2, 3 from the left.
  const auto run = testing::PlayNarrated("SS 2 ");
  const std::string json = NarrationJson({}, run->narrator());
  EXPECT_TRUE(
      json.ends_with("\"grid\":[[\"recipiente 1, 7 de 7 unidades\",\"recipiente 2, 13 de 13 unidades\","
                     "\"recipiente 3, 0 de 19 unidades\"]]}"))
      << json;
}

TEST(PageNarrationTextTest, APressOnACellClicksWhereItsOwnKeysAreGiven) {
  // The first target covers the second's top row: its cell is found below.
  const std::vector<PointerTarget> targets = {
      {{0, 0, 0, 9}, "a"},
      {{0, 2, 2, 4}, "b"},
  };
  struct Case {
    CellArea area;
    std::string_view keys;
    // Row and column of the first cell, in reading order, where a click gives these keys. Row 0 of
    // "b" belongs to "a", the earlier target, so the answer is row 1, column 2.
    std::optional<std::pair<int, int>> cell;
  };
  const std::vector<Case> cases = {
      {{0, 2, 2, 4}, "b", std::pair{1, 2}},                                     // below the first target's row
      {{0, 0, 0, 9}, "a", std::pair{0, 0}}, {{0, 2, 0, 4}, "b", std::nullopt},  // wholly under "a"
      {{5, 5, 5, 5}, "b", std::nullopt},                                        // no target there
      {{0, 2, 2, 4}, "", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(CellThatTypes(targets, c.area, c.keys), c.cell) << c.keys;
}

}  // namespace
}  // namespace problemas
