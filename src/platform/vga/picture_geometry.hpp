#pragma once
// Where the 720 x 400 picture goes in a window: the card's pixels were taller than wide, since the picture
// filled a 4:3 monitor; enlarged by whole multiples first, so that they stay sharp, then stretched.

#include <optional>

namespace problemas {

struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct PixelSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

// The largest picture of the aspect (4:3, or 720:400 with square pixels) that fits the output, centred;
// the rest is black.
PixelRect PictureRect(int output_width, int output_height, bool square_pixels);
// The whole multiple of 720 x 400 that the picture is enlarged by, pixel for pixel, before it is smoothed
// to its rect: the largest that does not exceed the rect, and at least 1.
int WholeMultiple(const PixelRect& picture);
// A cell of the 80 x 25 screen, 0-based (row, column).
struct ScreenCell {
  int row = 0;
  int column = 0;
  friend bool operator==(const ScreenCell&, const ScreenCell&) = default;
};

// The cell under a point of the output (in the output's own units, fractions allowed: a pointer may be
// finer than a pixel), where the picture stands at `picture`: a cell is an 80th of its width and a 25th
// of its height, whatever the stretch. None on the black border or outside the output.
std::optional<ScreenCell> CellAtPoint(const PixelRect& picture, double x, double y);

// The window at opening: scale times 720 wide; scale 0 is the largest whole scale whose window fits the
// usable desktop, with room for the window's frame, and at least 1.
PixelSize OpeningSize(int scale, bool square_pixels, int usable_width, int usable_height);

}  // namespace problemas
