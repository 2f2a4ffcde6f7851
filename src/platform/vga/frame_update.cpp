/*
 * Keeps a frame in step with the text screen by comparing each cell with a copy of the screen last
 * drawn, redrawing the differences through DrawCell and noting the columns reached in each row.
 * Those spans can be merged across updates, then turned into pixel rects. The copy describes one
 * frame only, so successive calls to Update need the same frame.
 */
#include "platform/vga/frame_update.hpp"

#include <algorithm>

namespace problemas {

std::vector<PixelRect> ChangedCells::RowRuns() const {
  std::vector<PixelRect> runs;
  for (int row = 0; row < TextScreen::kRows; ++row) {
    const auto at = static_cast<std::size_t>(row);
    if (last_column[at] < 0) continue;
    const PixelRect rect{first_column[at] * kGlyphWidth, row * kGlyphHeight,
                         (last_column[at] - first_column[at] + 1) * kGlyphWidth, kGlyphHeight};
    // A rect grows only when the next changed row touches it and spans the same columns: columns 3
    // to 5 in rows 2 and 3 become one rect at (27, 32), 27 wide and 32 high.
    if (!runs.empty() && runs.back().x == rect.x && runs.back().width == rect.width &&
        runs.back().y + runs.back().height == rect.y) {
      runs.back().height += kGlyphHeight;
    } else {
      runs.push_back(rect);
    }
  }
  return runs;
}

std::optional<PixelRect> ChangedCells::Bounds() const {
  int first_row = TextScreen::kRows, last_row = -1, first = TextScreen::kColumns, last = -1;
  for (int row = 0; row < TextScreen::kRows; ++row) {
    const auto at = static_cast<std::size_t>(row);
    if (last_column[at] < 0) continue;
    first_row = std::min(first_row, row);
    last_row = row;
    first = std::min(first, first_column[at]);
    last = std::max(last, last_column[at]);
  }
  if (last_row < 0) return std::nullopt;
  return PixelRect{first * kGlyphWidth, first_row * kGlyphHeight, (last - first + 1) * kGlyphWidth,
                   (last_row - first_row + 1) * kGlyphHeight};
}

void ChangedCells::Add(const ChangedCells& other) {
  for (std::size_t row = 0; row < first_column.size(); ++row) {
    // Rows left alone hold kColumns and -1, which never win the min or max, so they need no test.
    first_column[row] = std::min(first_column[row], other.first_column[row]);
    last_column[row] = std::max(last_column[row], other.last_column[row]);
  }
}

ChangedCells FrameUpdate::Update(const FontAtlas& atlas, const TextScreen& screen, BlinkPhase phase, Frame& frame) {
  ChangedCells changed;
  const auto redraw = [&](int row, int column) {
    const bool cursor_here = row == screen.CursorRow() && column == screen.CursorColumn();
    DrawCell(atlas, frame, row, column, screen.At(row, column), cursor_here, phase);
    const auto at = static_cast<std::size_t>(row);
    changed.first_column[at] = std::min(changed.first_column[at], column);
    changed.last_column[at] = std::max(changed.last_column[at], column);
  };
  const bool cursor_changed = !drawn_once_ || phase != drawn_phase_ || screen.CursorRow() != drawn_.CursorRow() ||
                              screen.CursorColumn() != drawn_.CursorColumn();
  for (int row = 0; row < TextScreen::kRows; ++row) {
    for (int column = 0; column < TextScreen::kColumns; ++column) {
      const Cell& cell = screen.At(row, column);
      // A blinking cell can equal its old copy and still look different, once the text phase has
      // flipped.
      const bool blinks = (cell.attribute & Attribute::kBlink) != 0 && phase.text_shown != drawn_phase_.text_shown;
      if (!drawn_once_ || blinks || !(cell == drawn_.At(row, column))) redraw(row, column);
    }
  }
  if (cursor_changed) {
    // Drawn from the new screen, the cell the cursor left loses its underline. This has to come
    // before drawn_ is overwritten, which forgets the old position.
    redraw(drawn_.CursorRow(), drawn_.CursorColumn());
    redraw(screen.CursorRow(), screen.CursorColumn());
  }
  drawn_ = screen;
  drawn_phase_ = phase;
  drawn_once_ = true;
  return changed;
}

}  // namespace problemas
