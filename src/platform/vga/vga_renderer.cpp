/*
 * Turns text cells into pixels and elapsed time into blink phases. Phases and edges both derive
 * from the same count of whole card frames, so a phase changes exactly at the moment BlinkEdge
 * gives. DrawCell writes only its own cell's pixels, so it serves both a whole picture and a
 * single redraw.
 */
#include "platform/vga/vga_renderer.hpp"

namespace problemas {

namespace {

constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;

std::int64_t FramesAt(std::chrono::nanoseconds since_start) {
  // Multiplying first keeps fractions of a second: 100 ms gives 7 frames, where dividing first
  // would give 0.
  return since_start.count() * kFramesPerSecond / kNanosecondsPerSecond;
}

}  // namespace

BlinkPhase BlinkPhaseAt(std::chrono::nanoseconds since_start) {
  const std::int64_t frames = FramesAt(since_start);
  // Frames 8 to 15 hide the cursor and show the text; frames 16 to 23 do the reverse.
  return BlinkPhase{(frames / kCursorBlinkFrames) % 2 == 0, (frames / (2 * kCursorBlinkFrames)) % 2 == 0};
}

std::int64_t BlinkEdgesBy(std::chrono::nanoseconds since_start) { return FramesAt(since_start) / kCursorBlinkFrames; }

std::chrono::nanoseconds BlinkEdge(std::int64_t edge) {
  // The first whole nanosecond at which frame edge * 8 has begun.
  const std::int64_t numerator = edge * kCursorBlinkFrames * kNanosecondsPerSecond;
  // Edge 1 falls at 114,285,714.3 ns. Rounded down, FramesAt would still give 7 there, and
  // NextBlinkEdge would return the same moment again; rounded up, it gives 8.
  return std::chrono::nanoseconds((numerator + kFramesPerSecond - 1) / kFramesPerSecond);
}

std::chrono::nanoseconds NextBlinkEdge(std::chrono::nanoseconds since_start) {
  return BlinkEdge(BlinkEdgesBy(since_start) + 1);
}

void DrawCell(const FontAtlas& atlas, Frame& frame, int row, int column, const Cell& cell, bool cursor_here,
              BlinkPhase phase) {
  const Rgb foreground = kVgaPalette[Attribute::Foreground(cell.attribute)];
  const Rgb background = kVgaPalette[Attribute::Background(cell.attribute)];
  const bool text_hidden = (cell.attribute & Attribute::kBlink) != 0 && !phase.text_shown;
  const bool cursor_shown = cursor_here && phase.cursor_shown;
  const int left = column * kGlyphWidth;
  const int top = row * kGlyphHeight;
  for (int y = 0; y < kGlyphHeight; ++y) {
    const bool underline = cursor_shown && y >= kCursorFirstLine && y <= kCursorLastLine;
    // Hidden text leaves plain background, but the cursor's underline is still drawn over it in
    // the foreground colour.
    const std::uint16_t bits = text_hidden ? 0 : atlas.Row(cell.glyph, y);
    Rgb* out = &frame.At(left, top + y);
    for (int x = 0; x < kGlyphWidth; ++x) {
      const bool on = underline || ((bits >> (kGlyphWidth - 1 - x)) & 1) != 0;
      out[x] = on ? foreground : background;
    }
  }
}

Frame RenderScreen(const FontAtlas& atlas, const TextScreen& screen, BlinkPhase phase) {
  Frame frame;
  for (int row = 0; row < TextScreen::kRows; ++row) {
    for (int column = 0; column < TextScreen::kColumns; ++column) {
      const bool cursor_here = row == screen.CursorRow() && column == screen.CursorColumn();
      DrawCell(atlas, frame, row, column, screen.At(row, column), cursor_here, phase);
    }
  }
  return frame;
}

}  // namespace problemas
