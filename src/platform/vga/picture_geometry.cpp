/*
 * Fits the picture into an output, maps a point of that output back to a text cell, and picks the
 * window's opening size. WholeMultiple and CellAtPoint both start from a rect such as PictureRect
 * returns.
 */
#include "platform/vga/picture_geometry.hpp"

#include <algorithm>
#include <cmath>

#include "platform/text_screen.hpp"

#include "platform/vga/vga_renderer.hpp"

namespace problemas {

namespace {

// Width over height of the picture, as a fraction.
struct Aspect {
  int width;
  int height;
};

Aspect AspectOf(bool square_pixels) { return square_pixels ? Aspect{kScreenWidth, kScreenHeight} : Aspect{4, 3}; }

// What a window's frame and a desktop's panels take, roughly, beyond the usable area SDL reports.
constexpr int kFrameWidth = 16;
constexpr int kFrameHeight = 48;

}  // namespace

PixelRect PictureRect(int output_width, int output_height, bool square_pixels) {
  const Aspect aspect = AspectOf(square_pixels);
  if (output_width <= 0 || output_height <= 0) return PixelRect{};
  PixelRect rect;
  // Compares the aspects by cross-multiplying, in long long so that large sizes don't overflow.
  // For 1920 x 1080 at 4:3, 5760 exceeds 4320, so the height limits: the width is 4321 / 3 = 1440
  // and x is 240.
  if (static_cast<long long>(output_width) * aspect.height <= static_cast<long long>(output_height) * aspect.width) {
    rect.width = output_width;
    rect.height =
        static_cast<int>((static_cast<long long>(output_width) * aspect.height + aspect.width / 2) / aspect.width);
  } else {
    rect.height = output_height;
    rect.width =
        static_cast<int>((static_cast<long long>(output_height) * aspect.width + aspect.height / 2) / aspect.height);
  }
  rect.width = std::clamp(rect.width, 1, output_width);
  rect.height = std::clamp(rect.height, 1, output_height);
  rect.x = (output_width - rect.width) / 2;
  rect.y = (output_height - rect.height) / 2;
  return rect;
}

int WholeMultiple(const PixelRect& picture) {
  // A 1440 x 1080 picture gives min(2, 2) = 2; one narrower than 720 or lower than 400 gives 0,
  // which is raised to 1.
  return std::max(1, std::min(picture.width / kScreenWidth, picture.height / kScreenHeight));
}

std::optional<ScreenCell> CellAtPoint(const PixelRect& picture, double x, double y) {
  if (picture.width <= 0 || picture.height <= 0) return std::nullopt;
  const double across = (x - picture.x) / picture.width;
  const double down = (y - picture.y) / picture.height;
  // NaN fails both tests too.
  if (!(across >= 0 && across < 1 && down >= 0 && down < 1)) return std::nullopt;
  // With the picture at x 240 and 1440 wide, a column is 18 units: x 258 is column 1, x 1679.5 is
  // column 79, and x 1680 has already been turned away.
  const auto column = static_cast<int>(std::floor(across * TextScreen::kColumns));
  const auto row = static_cast<int>(std::floor(down * TextScreen::kRows));
  return ScreenCell{std::min(row, TextScreen::kRows - 1), std::min(column, TextScreen::kColumns - 1)};
}

PixelSize OpeningSize(int scale, bool square_pixels, int usable_width, int usable_height) {
  const Aspect aspect = AspectOf(square_pixels);
  const auto size_at = [&](int n) {
    return PixelSize{n * kScreenWidth, n * kScreenWidth * aspect.height / aspect.width};
  };
  // A scale given by the caller is not measured against the desktop; zero or less leads to the
  // search.
  if (scale > 0) return size_at(scale);
  int fitting = 1;
  // Tests the next scale before taking it, so 1 stands even on a desktop too small for it. At 4:3
  // a usable 1920 x 1200 leaves 1904 x 1152: 1440 x 1080 fits and 2160 x 1620 does not, so the
  // scale is 2.
  while (size_at(fitting + 1).width <= usable_width - kFrameWidth &&
         size_at(fitting + 1).height <= usable_height - kFrameHeight) {
    ++fitting;
  }
  return size_at(fitting);
}

}  // namespace problemas
