// Where the picture sits in its output, and how large the window opens.

#include "platform/vga/picture_geometry.hpp"

#include <gtest/gtest.h>

namespace problemas {
namespace {

TEST(PictureGeometry, PictureKeepsItsAspectCentredWithBlackBars) {
  struct RectCase {
    int width;
    int height;
    bool square;
    PixelRect rect;
    int multiple;
  };
  const RectCase cases[] = {
      {720, 540, false, {0, 0, 720, 540}, 1},       // 4:3, pixels stretched 1.35 times
      {720, 400, true, {0, 0, 720, 400}, 1},        // the card's pixels one for one
      {1440, 800, true, {0, 0, 1440, 800}, 2},
      {1920, 1080, false, {240, 0, 1440, 1080}, 2},  // bars left and right
      {1920, 1080, true, {0, 6, 1920, 1067}, 2},    // bars above and below
      {800, 1000, false, {0, 200, 800, 600}, 1},
      {300, 200, false, {16, 0, 267, 200}, 1},      // smaller than the card: still at least 1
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
      {0, false, 640, 480, {720, 540}},     // never smaller than one multiple
  };
  for (const SizeCase& c : cases) {
    EXPECT_EQ(OpeningSize(c.scale, c.square, c.usable_width, c.usable_height), c.size)
        << c.scale << " on " << c.usable_width << " x " << c.usable_height;
  }
}

}  // namespace
}  // namespace problemas
