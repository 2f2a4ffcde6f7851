/*
 * Works out once, for each picture column and row, which two frame pixels it mixes and in what
 * proportion, then applies those taps whenever a part of the frame has to be drawn. Reach searches
 * the taps for the output pixels that a change touches, and Draw recomputes just those, across and
 * then down. The taps hold for one output size, so another size needs another scaler.
 */
#include "platform/vga/picture_scaler.hpp"

#include <algorithm>
#include <cmath>

namespace problemas {

namespace {

// The two weights add up to 256 and the 128 rounds to nearest, so a channel stays within 255 and
// cannot spill into its neighbour. From 0 to 170 at weight 64: (10880 + 128) >> 8 = 43.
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
    // For 400 rows, multiple 2 and 1080 output rows, d = 2 has its centre at 1.35: enlarged rows 1
    // and 2, weight 90, which are frame rows 0 and 1. At d = 1 both enlarged rows belong to frame
    // row 0, so nothing blurs. When the output equals the enlarged size, each weight is 0 and the
    // pixels are copied exactly.
    const double centre = (d + 0.5) * enlarged / output_size - 0.5;
    const double below = std::floor(centre);
    int weight = static_cast<int>(std::lround((centre - below) * 256.0));
    int first = static_cast<int>(below);
    int second = first + 1;
    // A fraction just below 1 rounds to 256, which is the second pixel alone; naming it in both
    // places keeps the first one out of Reach.
    if (weight == 256) first = second, weight = 0;
    // The outermost centres can fall outside the enlarged picture (-0.13 for d = 0 in the case
    // above), where the edge pixel stands in for the missing neighbour.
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
  // One multiple serves both axes. An output without area gives an empty picture and empty taps,
  // so Reach finds nothing to draw.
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
      // Either pixel of a tap counts, because smoothing carries a change past its own enlarged
      // area: with the 1080 rows above, a change in frame row 1 alone also reaches output row 2.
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
  // Has to come before the taps are indexed, since an empty reach has no first or last row to look
  // up.
  if (reach.width <= 0 || reach.height <= 0) return reach;
  // Across first, once for every frame row the reach needs, then down: an output row mixes two of those
  // rows instead of four frame pixels. The taps only grow, so the needed rows are one run.
  const int first_row = rows_[static_cast<std::size_t>(reach.y - picture_.y)].first;
  const int last_row = rows_[static_cast<std::size_t>(reach.y + reach.height - 1 - picture_.y)].second;
  const std::size_t width = static_cast<std::size_t>(reach.width);
  // This buffer is shared by all calls on the object, so two threads must not run Draw on one
  // scaler at once, although it is const.
  across_.resize(static_cast<std::size_t>(last_row - first_row + 1) * width);
  const Tap* columns = columns_.data() + (reach.x - picture_.x);
  for (int row = first_row; row <= last_row; ++row) {
    const Rgb* source = frame.pixels.data() + static_cast<std::ptrdiff_t>(row) * kScreenWidth;
    std::uint32_t* mixed = across_.data() + static_cast<std::size_t>(row - first_row) * width;
    for (std::size_t x = 0; x < width; ++x) {
      mixed[x] = Mix(source[columns[x].first], source[columns[x].second], columns[x].weight);
    }
  }
  for (int y = reach.y; y < reach.y + reach.height; ++y) {
    const Tap& row = rows_[static_cast<std::size_t>(y - picture_.y)];
    const std::uint32_t* upper = across_.data() + static_cast<std::size_t>(row.first - first_row) * width;
    const std::uint32_t* lower = across_.data() + static_cast<std::size_t>(row.second - first_row) * width;
    // The reach is in output coordinates, so out must point at the output's top-left pixel even
    // when only a part is drawn.
    std::uint32_t* line = out + static_cast<std::ptrdiff_t>(y) * pitch + reach.x;
    if (row.weight == 0) {
      std::copy_n(upper, width, line);
    } else {
      for (std::size_t x = 0; x < width; ++x) line[x] = Mix(upper[x], lower[x], row.weight);
    }
  }
  return reach;
}

void PictureScaler::DrawAll(const Frame& frame, std::uint32_t* out, int pitch) const {
  // Draw writes only inside the picture's rect, so the bars of a new output buffer get their black
  // here.
  for (int y = 0; y < output_height_; ++y) std::fill_n(out + static_cast<std::ptrdiff_t>(y) * pitch, output_width_, 0u);
  Draw(frame, PixelRect{0, 0, kScreenWidth, kScreenHeight}, out, pitch);
}

}  // namespace problemas
