#pragma once
// The picture kept up with the text screen: only the cells that differ from what the frame shows are drawn
// again (their glyph or colours changed, their text blinks, the cursor left or reached them), and the
// caller learns where, to show just that part.

#include <array>
#include <optional>
#include <vector>

#include "platform/text_screen.hpp"
#include "platform/vga/font_atlas.hpp"
#include "platform/vga/picture_geometry.hpp"
#include "platform/vga/vga_renderer.hpp"

namespace problemas {

// The cells one update drew, as the columns reached in each row.
struct ChangedCells {
  std::array<int, TextScreen::kRows> first_column;  // kColumns in a row left alone
  std::array<int, TextScreen::kRows> last_column;   // -1 in a row left alone

  ChangedCells() {
    first_column.fill(TextScreen::kColumns);
    last_column.fill(-1);
  }
  // Frame pixels, one rect for each run of rows with the same columns: a letter flying in at the top and
  // the cursor at the bottom are two small rects, not one that spans the screen.
  std::vector<PixelRect> RowRuns() const;
  // One rect around everything drawn; nullopt when nothing was.
  std::optional<PixelRect> Bounds() const;
  // These cells and those of another update, as one.
  void Add(const ChangedCells& other);
};

class FrameUpdate {
 public:
  // Draws into the frame what differs between the screen at the phase and what the frame last showed (the
  // whole screen the first time).
  ChangedCells Update(const FontAtlas& atlas, const TextScreen& screen, BlinkPhase phase, Frame& frame);
  bool DrawnOnce() const { return drawn_once_; }

 private:
  TextScreen drawn_;  // the screen as the frame shows it
  BlinkPhase drawn_phase_{};
  bool drawn_once_ = false;
};

}  // namespace problemas
