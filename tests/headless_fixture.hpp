#pragma once
// The fixture of almost every test: a headless PC and the services on top of it.

#include <gtest/gtest.h>

#include <string>

#include "pc/pc.hpp"
#include "platform/headless/headless_pc.hpp"

namespace problemas::testing {

// A 0-based row of a screen as it stood, its trailing blanks removed; `columns` keeps only the row's first
// columns.
inline std::string TrimmedRow(const TextScreen& screen, int row, int columns = TextScreen::kColumns) {
  std::string text = screen.RowText(row).substr(0, static_cast<std::size_t>(columns));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

class HeadlessTest : public ::testing::Test {
 protected:
  HeadlessPc hw;
  Pc pc{hw.AsDevices()};

  // A 0-based screen row with its trailing blanks removed.
  std::string Row(int row) const { return TrimmedRow(hw.screen, row); }
  // `length` characters of a 0-based row from a 0-based column.
  std::string Text(int row, int column, int length) const { return hw.Row(row).substr(column, length); }
  int Foreground(int row, int column) const { return Attribute::Foreground(hw.CellAt(row, column).attribute); }
  int Background(int row, int column) const { return Attribute::Background(hw.CellAt(row, column).attribute); }
  // Plays until the scripted keys run out.
  template <typename Body>
  void PlayUntilKeysRunOut(Body&& body) {
    EXPECT_THROW(body(), KeysExhausted);
  }
};

}  // namespace problemas::testing
