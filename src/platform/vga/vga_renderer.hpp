#pragma once
// The VGA in text mode as a pure function: the text screen's cells, its cursor and the blink phase in,
// 720 x 400 pixels out.

#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/text_screen.hpp"
#include "platform/vga/font_atlas.hpp"
#include "platform/vga/vga_palette.hpp"

namespace problemas {

inline constexpr int kScreenWidth = TextScreen::kColumns * kGlyphWidth;  // 720
inline constexpr int kScreenHeight = TextScreen::kRows * kGlyphHeight;   // 400
// The underline cursor's scan lines within the cell.
inline constexpr int kCursorFirstLine = 13;
inline constexpr int kCursorLastLine = 14;

struct Frame {
  std::vector<Rgb> pixels = std::vector<Rgb>(static_cast<std::size_t>(kScreenWidth * kScreenHeight));
  Rgb At(int x, int y) const { return pixels[static_cast<std::size_t>(y * kScreenWidth + x)]; }
  Rgb& At(int x, int y) { return pixels[static_cast<std::size_t>(y * kScreenWidth + x)]; }
  friend bool operator==(const Frame&, const Frame&) = default;
};

// What blinks is timed in the card's frames, 70 a second: the cursor shows for 8 and hides for 8, text
// with the blink bit shows for 16 and hides for 16.
struct BlinkPhase {
  bool cursor_shown = true;
  bool text_shown = true;
  friend bool operator==(const BlinkPhase&, const BlinkPhase&) = default;
};
inline constexpr int kFramesPerSecond = 70;
inline constexpr int kCursorBlinkFrames = 8;

// The phase at a moment, counted from the moment the blinking started.
BlinkPhase BlinkPhaseAt(std::chrono::nanoseconds since_start);
// The first moment after since_start at which the cursor shows or hides (text blinks on those edges too).
std::chrono::nanoseconds NextBlinkEdge(std::chrono::nanoseconds since_start);
// The edges counted by since_start (edge 0 is the start itself), and the moment edge `edge` comes: the
// phase from BlinkEdge(k) on is that of edge k, and it lasts until edge k + 1.
std::int64_t BlinkEdgesBy(std::chrono::nanoseconds since_start);
std::chrono::nanoseconds BlinkEdge(std::int64_t edge);

// One cell of the picture, with the cursor if it stands there.
void DrawCell(const FontAtlas& atlas, Frame& frame, int row, int column, const Cell& cell, bool cursor_here,
              BlinkPhase phase);
// The whole picture.
Frame RenderScreen(const FontAtlas& atlas, const TextScreen& screen, BlinkPhase phase);

}  // namespace problemas
