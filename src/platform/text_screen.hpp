#pragma once
// The video memory of the 80 x 25 text screen and the console's writing rules. No I/O.

#include <array>
#include <cstdint>
#include <string>

namespace problemas {

// An attribute byte: foreground in bits 0-3, background in bits 4-6, blink in bit 7.
struct Attribute {
  // The bit that makes a cell's text blink (the background stays).
  static constexpr std::uint8_t kBlink = 0x80;

  static constexpr std::uint8_t Make(int foreground, int background) {
    return static_cast<std::uint8_t>((foreground & 0x0F) | ((background & 0x07) << 4));
  }
  static constexpr int Foreground(std::uint8_t attribute) { return attribute & 0x0F; }
  static constexpr int Background(std::uint8_t attribute) { return (attribute >> 4) & 0x07; }
};

struct Cell {
  std::uint8_t glyph = ' ';
  std::uint8_t attribute = Attribute::Make(7, 0);
  friend bool operator==(const Cell&, const Cell&) = default;
};

class TextScreen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;

  // A colour display starts in yellow on black.
  TextScreen();

  // Writes one glyph at the cursor in the current attribute and moves on; after the last column the cursor
  // goes to the next row, scrolling when there is none. Every byte is a glyph.
  void Write(std::uint8_t glyph);
  // Cursor to column 0 of the next row; on the bottom row the whole screen scrolls up one row instead.
  void LineBreak();
  // 0-based row and column; a position off the screen leaves the cursor where it is.
  void MoveCursor(int row, int column);
  // Every cell blank in the current attribute, cursor to the top-left corner.
  void Clear();
  // The cells, the cursor and the attribute of `saved` (a copy of this screen taken earlier), as a change
  // like any other: a page shown over the screen gives back exactly what it covered. Nothing is counted
  // as written.
  void Restore(const TextScreen& saved);

  void SetAttribute(std::uint8_t attribute) { attribute_ = attribute; }
  std::uint8_t CurrentAttribute() const { return attribute_; }

  int CursorRow() const { return cursor_row_; }
  int CursorColumn() const { return cursor_column_; }
  // 0-based row and column, both on the screen.
  const Cell& At(int row, int column) const;
  // The glyphs of one 0-based row, 80 bytes.
  std::string RowText(int row) const;

  // Grows on every change of a cell or of the cursor, so a display can tell whether there is anything new.
  std::uint64_t Version() const { return version_; }
  // Cell writes since construction, scrolled and cleared cells not included: what a drawing routine cost.
  std::uint64_t CellsWritten() const { return cells_written_; }
  // Cursor moves that were ignored because they aimed off the screen: whatever a routine meant to draw
  // there lands somewhere else.
  std::uint64_t OffScreenMoves() const { return off_screen_moves_; }

 private:
  void ScrollUp();

  std::array<std::array<Cell, kColumns>, kRows> cells_{};
  int cursor_row_ = 0;
  int cursor_column_ = 0;
  std::uint8_t attribute_;
  std::uint64_t version_ = 0;
  std::uint64_t cells_written_ = 0;
  std::uint64_t off_screen_moves_ = 0;
};

}  // namespace problemas
