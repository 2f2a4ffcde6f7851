/*
 * Scales the frame as if each pixel were first repeated a whole number of times and the enlarged
 * picture then sampled linearly at the output's size. The constructor works this out once per
 * column and row as taps, two frame pixels and a weight, so the enlarged picture is never stored.
 * Draw asks Reach which output pixels a changed rect touches and blends only those. DrawAll zeroes
 * the whole output, borders included, before drawing the full frame.
 */
#include "platform/window/picture_scaler.hpp"

#include <algorithm>
#include <cmath>

namespace problemas {

namespace {

// The weight is b's share in 256ths, and the 128 rounds to nearest: from 0 to 255 at weight 128
// gives (32640 + 128) >> 8 = 128.
constexpr std::uint32_t Mix(std::uint32_t a, std::uint32_t b, int weight) {
  if (weight == 0 || a == b) return a;
  const auto channel = [&](int shift) {
    const int from = static_cast<int>((a >> shift) & 0xFF);
    const int to = static_cast<int>((b >> shift) & 0xFF);
    return static_cast<std::uint32_t>((from * (256 - weight) + to * weight + 128) >> 8) << shift;
  };
  return channel(16) | channel(8) | channel(0);
}

}  // namespace

std::vector<PictureScaler::Tap> PictureScaler::Taps(int frame_size, int multiple, int output_size) {
  // Output pixel d's centre in the enlarged picture (frame_size * multiple pixels), then the two
  // enlarged pixels around it, each of which is one frame pixel.
  const int enlarged = frame_size * multiple;
  std::vector<Tap> taps(static_cast<std::size_t>(std::max(output_size, 0)));
  for (int d = 0; d < output_size; ++d) {
    // With 720 pixels doubled to 1440 and an output of 1080, pixel 1 has its centre at 1.5:
    // enlarged pixels 1 and 2, which are frame pixels 0 and 1, at weight 128.
    const double centre = (d + 0.5) * enlarged / output_size - 0.5;
    const double below = std::floor(centre);
    int weight = static_cast<int>(std::lround((centre - below) * 256.0));
    int first = static_cast<int>(below);
    int second = first + 1;
    // A fraction that rounds up to 256 is the next pixel alone, so weights stay within 0 to 255.
    if (weight == 256) first = second, weight = 0;
    // At the picture's edges a neighbour can fall outside, as -1 does, and the edge pixel stands
    // in for it.
    first = std::clamp(first, 0, enlarged - 1);
    second = std::clamp(second, 0, enlarged - 1);
    taps[d] = Tap{first / multiple, second / multiple, weight};
  }
  return taps;
}

PictureScaler::PictureScaler(int output_width, int output_height, bool square_pixels)
    : output_width_(output_width),
      output_height_(output_height),
      picture_(PictureRect(output_width, output_height, square_pixels)) {
  const int multiple = WholeMultiple(picture_);
  columns_ = Taps(kScreenWidth, multiple, picture_.width);
  rows_ = Taps(kScreenHeight, multiple, picture_.height);
}

PixelRect PictureScaler::Reach(const PixelRect& changed) const {
  const auto span = [](const std::vector<Tap>& taps, int from, int to, int& first, int& last) {
    first = -1;
    last = -2;
    for (int d = 0; d < static_cast<int>(taps.size()); ++d) {
      const Tap& tap = taps[d];
      // Taps never decrease along the output, so the pixels touched form one unbroken run.
      if (tap.second >= from && tap.first <= to) {
        if (first < 0) first = d;
        last = d;
      }
    }
  };
  int left = 0, right = 0, top = 0, bottom = 0;
  span(columns_, changed.x, changed.x + changed.width - 1, left, right);
  span(rows_, changed.y, changed.y + changed.height - 1, top, bottom);
  if (left < 0 || top < 0) return PixelRect{};
  return PixelRect{picture_.x + left, picture_.y + top, right - left + 1, bottom - top + 1};
}

PixelRect PictureScaler::Draw(const Frame& frame, const PixelRect& changed, std::uint32_t* out, int pitch) const {
  const PixelRect reach = Reach(changed);
  for (int y = reach.y; y < reach.y + reach.height; ++y) {
    const Tap& row = rows_[y - picture_.y];
    // The pitch counts pixels, not bytes.
    std::uint32_t* line = out + static_cast<std::ptrdiff_t>(y) * pitch;
    const Rgb* upper = frame.pixels.data() + static_cast<std::ptrdiff_t>(row.first) * kScreenWidth;
    const Rgb* lower = frame.pixels.data() + static_cast<std::ptrdiff_t>(row.second) * kScreenWidth;
    for (int x = reach.x; x < reach.x + reach.width; ++x) {
      const Tap& column = columns_[x - picture_.x];
      const std::uint32_t top = Mix(upper[column.first], upper[column.second], column.weight);
      const std::uint32_t bottom = Mix(lower[column.first], lower[column.second], column.weight);
      line[x] = Mix(top, bottom, row.weight);
    }
  }
  return reach;
}

void PictureScaler::DrawAll(const Frame& frame, std::uint32_t* out, int pitch) const {
  for (int y = 0; y < output_height_; ++y) std::fill_n(out + static_cast<std::ptrdiff_t>(y) * pitch, output_width_, 0u);
  Draw(frame, PixelRect{0, 0, kScreenWidth, kScreenHeight}, out, pitch);
}

}  // namespace problemas
