/*
 * Keeps the cursor inside the 80 x 25 grid after every call, which is what lets Write index the
 * cells without a check of its own.
 */
#include "platform/text_screen.hpp"

#include <cassert>

namespace problemas {

TextScreen::TextScreen() : attribute_(Attribute::Make(14, 0)) {
  for (auto& row : cells_) row.fill(Cell{' ', Attribute::Make(7, 0)});
}

void TextScreen::Write(std::uint8_t glyph) {
  cells_[cursor_row_][cursor_column_] = Cell{glyph, attribute_};
  ++cells_written_;
  ++version_;
  // The wrap comes at once, not at the next glyph: one written at row 24, column 79 scrolls the
  // screen and ends up on row 23.
  if (++cursor_column_ < kColumns) return;
  cursor_column_ = 0;
  if (cursor_row_ + 1 < kRows) {
    ++cursor_row_;
  } else {
    ScrollUp();
  }
}

void TextScreen::LineBreak() {
  cursor_column_ = 0;
  if (cursor_row_ + 1 < kRows) {
    ++cursor_row_;
  } else {
    ScrollUp();
  }
  ++version_;
}

void TextScreen::MoveCursor(int row, int column) {
  if (row < 0 || row >= kRows || column < 0 || column >= kColumns) {
    ++off_screen_moves_;
    return;
  }
  cursor_row_ = row;
  cursor_column_ = column;
  ++version_;
}

void TextScreen::Clear() {
  for (auto& row : cells_) row.fill(Cell{' ', attribute_});
  cursor_row_ = 0;
  cursor_column_ = 0;
  ++version_;
}

void TextScreen::Restore(const TextScreen& saved) {
  cells_ = saved.cells_;
  cursor_row_ = saved.cursor_row_;
  cursor_column_ = saved.cursor_column_;
  attribute_ = saved.attribute_;
  // Counts on from this screen's own number instead of taking the saved one, which a display may
  // already have seen and would take for no change.
  ++version_;
}

const Cell& TextScreen::At(int row, int column) const {
  assert(row >= 0 && row < kRows && column >= 0 && column < kColumns);
  return cells_[row][column];
}

std::string TextScreen::RowText(int row) const {
  std::string text(kColumns, ' ');
  for (int column = 0; column < kColumns; ++column) text[column] = static_cast<char>(At(row, column).glyph);
  return text;
}

void TextScreen::ScrollUp() {
  // Top row first, so that each row is copied before it is overwritten.
  for (int row = 0; row + 1 < kRows; ++row) cells_[row] = cells_[row + 1];
  cells_[kRows - 1].fill(Cell{' ', attribute_});
  ++version_;
}

}  // namespace problemas
