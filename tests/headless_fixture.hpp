#pragma once
// The fixture of almost every test: a headless PC and the services on top of it.

#include <gtest/gtest.h>

#include <string>

#include "pc/pc.hpp"
#include "platform/headless/headless_pc.hpp"

namespace problemas::testing {

class HeadlessTest : public ::testing::Test {
 protected:
  HeadlessPc hw;
  Pc pc{hw.AsDevices()};

  // A 1-based screen row with its trailing blanks removed.
  std::string Row(int screen_row) const {
    std::string text = hw.Row(screen_row);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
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
