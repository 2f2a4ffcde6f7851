// The picture enlarged into the window: sharp at whole multiples, bars black, and a change drawn alone
// gives exactly what drawing the whole new picture gives.

#include "platform/vga/picture_scaler.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace problemas {
namespace {

// A frame whose every pixel differs from its neighbours, so that a wrong tap shows.
Frame Patterned(std::uint32_t seed) {
  Frame frame;
  std::uint32_t state = seed;
  for (Rgb& pixel : frame.pixels) {
    state = state * 1664525u + 1013904223u;
    pixel = state >> 8;
  }
  return frame;
}

std::vector<std::uint32_t> DrawnWhole(const PictureScaler& scaler, const Frame& frame) {
  std::vector<std::uint32_t> out(static_cast<std::size_t>(scaler.OutputWidth() * scaler.OutputHeight()), 0xDEADu);
  scaler.DrawAll(frame, out.data(), scaler.OutputWidth());
  return out;
}

TEST(PictureScaler, WholeMultiplesWithSquarePixelsRepeatEachPixel) {
  const Frame frame = Patterned(7);
  for (int multiple : {1, 2, 3}) {
    SCOPED_TRACE(multiple);
    const PictureScaler scaler(kScreenWidth * multiple, kScreenHeight * multiple, true);
    const std::vector<std::uint32_t> out = DrawnWhole(scaler, frame);
    for (int y = 0; y < scaler.OutputHeight(); y += 7) {
      for (int x = 0; x < scaler.OutputWidth(); x += 5) {
        ASSERT_EQ(out[static_cast<std::size_t>(y * scaler.OutputWidth() + x)], frame.At(x / multiple, y / multiple))
            << x << "," << y;
      }
    }
  }
}

TEST(PictureScaler, BarsAroundThePictureAreBlack) {
  Frame white;
  for (Rgb& pixel : white.pixels) pixel = 0xFFFFFF;
  // Wider than 4:3: bars left and right. Taller: bars above and below.
  for (const auto& [width, height] : {std::pair{1000, 540}, std::pair{720, 700}}) {
    const PictureScaler scaler(width, height, false);
    const std::vector<std::uint32_t> out = DrawnWhole(scaler, white);
    const PixelRect picture = scaler.Picture();
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const bool inside =
            x >= picture.x && x < picture.x + picture.width && y >= picture.y && y < picture.y + picture.height;
        ASSERT_EQ(out[static_cast<std::size_t>(y * width + x)], inside ? 0xFFFFFFu : 0u) << x << "," << y;
      }
    }
  }
}

TEST(PictureScaler, ADrawnChangeEqualsTheWholeNewPicture) {
  struct Case {
    int width, height;
    bool square;
    PixelRect changed;  // frame pixels
  };
  const Case cases[] = {
      {720, 540, false, {9, 16, 9, 16}},       // one cell, the 4:3 stretch
      {1440, 1080, false, {0, 0, 720, 400}},   // everything, twice and stretched
      {1001, 777, false, {711, 384, 9, 16}},   // the last cell, odd sizes
      {1280, 1024, true, {360, 200, 90, 48}},  // square pixels with bars
      {720, 400, true, {0, 384, 720, 16}},     // the bottom row, pixel for pixel
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::Message() << test.width << "x" << test.height);
    const PictureScaler scaler(test.width, test.height, test.square);
    const Frame before = Patterned(1);
    Frame after = before;
    const Frame other = Patterned(2);
    for (int y = test.changed.y; y < test.changed.y + test.changed.height; ++y) {
      for (int x = test.changed.x; x < test.changed.x + test.changed.width; ++x) after.At(x, y) = other.At(x, y);
    }
    std::vector<std::uint32_t> out = DrawnWhole(scaler, before);
    const PixelRect drawn = scaler.Draw(after, test.changed, out.data(), test.width);
    EXPECT_EQ(drawn, scaler.Reach(test.changed));
    EXPECT_EQ(out, DrawnWhole(scaler, after));
  }
}

}  // namespace
}  // namespace problemas
