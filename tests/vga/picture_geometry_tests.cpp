// Where the picture sits in its output, and how large the window opens.

#include "platform/vga/picture_geometry.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace problemas {
namespace {

// The largest rect of the wanted shape is centred in the output. At 1920 x 1080 the height limits
// 4:3: 1080 * 4 / 3 = 1440, leaving 240 each side. With square pixels the width limits: 1920 * 400
// / 720 rounds to 1067, and of the 13 lines left 6 go above and 7 below.
TEST(PictureGeometry, PictureKeepsItsAspectCentredWithBlackBars) {
  struct RectCase {
    int width;
    int height;
    bool square;
    PixelRect rect;
    // The rect's width over 720 rounded down, but at least 1: 1920 gives 2, 267 gives 1.
    int multiple;
  };
  const RectCase cases[] = {
      {720, 540, false, {0, 0, 720, 540}, 1},  // 4:3, pixels stretched 1.35 times
      {720, 400, true, {0, 0, 720, 400}, 1},   // the card's pixels one for one
      {1440, 800, true, {0, 0, 1440, 800}, 2},
      {1920, 1080, false, {240, 0, 1440, 1080}, 2},  // bars left and right
      {1920, 1080, true, {0, 6, 1920, 1067}, 2},     // bars above and below
      {800, 1000, false, {0, 200, 800, 600}, 1},
      {300, 200, false, {16, 0, 267, 200}, 1},  // smaller than the card: still at least 1
      {2160, 1620, false, {0, 0, 2160, 1620}, 3},
  };
  for (const RectCase& c : cases) {
    const PixelRect rect = PictureRect(c.width, c.height, c.square);
    EXPECT_EQ(rect, c.rect) << c.width << " x " << c.height;
    EXPECT_EQ(WholeMultiple(rect), c.multiple) << c.width << " x " << c.height;
  }
}

TEST(PictureGeometry, OpensAtTheScaleAskedOrTheLargestThatFits) {
  struct SizeCase {
    // 0 asks for the largest whole multiple whose two sides both fit: 2560 x 1400 takes two of 720
    // x 540, since three would be 1620 high. A positive scale is kept even where it does not fit.
    int scale;
    bool square;
    int usable_width;
    int usable_height;
    PixelSize size;
  };
  const SizeCase cases[] = {
      {1, true, 1920, 1080, {720, 400}},  // pixel for pixel
      {1, false, 1920, 1080, {720, 540}},
      {3, false, 1024, 768, {2160, 1620}},  // asked for: larger than the desktop, as asked
      {0, false, 1920, 1050, {720, 540}},   // 1440 x 1080 would not fit
      {0, false, 2560, 1400, {1440, 1080}},
      {0, true, 1920, 1050, {1440, 800}},
      {0, false, 640, 480, {720, 540}},  // never smaller than one multiple
  };
  for (const SizeCase& c : cases) {
    EXPECT_EQ(OpeningSize(c.scale, c.square, c.usable_width, c.usable_height), c.size)
        << c.scale << " on " << c.usable_width << " x " << c.usable_height;
  }
}

// The left and top edges belong to the picture, the right and bottom ones do not: 240 is column 0,
// 1680 is outside. Inside, the offset over the cell's size is rounded down: x 977 gives 737 / 18,
// column 40.
TEST(PictureGeometry, APointerPointsAtTheCellUnderItOrAtNothingOnTheBorder) {
  struct PointCase {
    const char* name;
    PixelRect picture;
    // Fractions matter at the border: 239.5 is half a pixel outside, yet -0.5 / 18 cut to an int
    // would be column 0.
    double x;
    double y;
    std::optional<ScreenCell> cell;
  };
  const PixelRect wide = PictureRect(1920, 1080, false);   // 240, 0, 1440 x 1080: cells 18 x 43.2
  const PixelRect square = PictureRect(1920, 1080, true);  // 0, 6, 1920 x 1067
  const PixelRect card = PictureRect(720, 540, false);     // cells 9 x 21.6
  // Ordered comparisons with NaN are false, and converting it to an int is undefined, so it must
  // be turned away before the division into cells.
  const double nan = std::nan("");
  const PointCase cases[] = {
      {"the picture's first pixel", wide, 240, 0, ScreenCell{0, 0}},
      {"the bar left of it", wide, 239.5, 500, std::nullopt},
      {"its last pixel", wide, 1679.9, 1079.9, ScreenCell{24, 79}},
      {"the bar right of it", wide, 1680, 500, std::nullopt},
      {"a cell in the middle", wide, 240 + 18 * 40 + 17, 43.2 * 12 + 1, ScreenCell{12, 40}},
      {"above the window", wide, 300, -1, std::nullopt},
      {"below the window", wide, 300, 1080, std::nullopt},
      {"the bar above a square picture", square, 100, 5.9, std::nullopt},
      {"a square picture's first row", square, 100, 6, ScreenCell{0, 4}},
      {"the bar below it", square, 100, 6 + 1067, std::nullopt},
      {"a cell's last fraction of a pixel", card, 8.99, 21.5, ScreenCell{0, 0}},
      {"the next cell across and down", card, 9.01, 21.7, ScreenCell{1, 1}},
      {"the bottom right cell", card, 719, 539, ScreenCell{24, 79}},
      {"no picture at all", PixelRect{}, 0, 0, std::nullopt},
      {"not a number", card, nan, 10, std::nullopt},
  };
  for (const PointCase& c : cases) EXPECT_EQ(CellAtPoint(c.picture, c.x, c.y), c.cell) << c.name;
}

}  // namespace
}  // namespace problemas
