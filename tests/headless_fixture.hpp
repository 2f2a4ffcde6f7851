#pragma once
// The fixture of almost every test: a headless PC and the services on top of it.

#include <gtest/gtest.h>

#include <string>

#include "pc/pc.hpp"
#include "platform/headless/headless_pc.hpp"

namespace problemas::testing {

// A 1-based row of a screen as it stood, its trailing blanks removed; `columns` keeps only the row's first
// columns.
inline std::string TrimmedRow(const TextScreen& screen, int screen_row, int columns = TextScreen::kColumns) {
  std::string text = screen.RowText(screen_row - 1).substr(0, static_cast<std::size_t>(columns));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

class HeadlessTest : public ::testing::Test {
 protected:
  HeadlessPc hw;
  Pc pc{hw.AsDevices()};

  // A 1-based screen row with its trailing blanks removed.
  std::string Row(int screen_row) const { return TrimmedRow(hw.screen, screen_row); }
  // The 1-based screen row's text from a 1-based column, `length` characters.
  std::string Text(int screen_column, int screen_row, int length) const {
    return hw.Row(screen_row).substr(screen_column - 1, length);
  }
  int Foreground(int screen_column, int screen_row) const {
    return Attribute::Foreground(hw.CellAt(screen_column, screen_row).attribute);
  }
  int Background(int screen_column, int screen_row) const {
    return Attribute::Background(hw.CellAt(screen_column, screen_row).attribute);
  }
  // Plays until the scripted keys run out.
  template <typename Body>
  void PlayUntilKeysRunOut(Body&& body) {
    EXPECT_THROW(body(), KeysExhausted);
  }
};

}  // namespace problemas::testing
