#pragma once
// The 720 x 400 picture enlarged into a window of any size: by whole multiples first, pixel for pixel, so
// that the card's pixels stay sharp, then smoothed to the picture's rect (the 4:3 stretch and whatever
// the window adds), with black bars around it. Only the part that a change reaches is drawn again.

#include <cstdint>
#include <vector>

#include "platform/vga/picture_geometry.hpp"
#include "platform/vga/vga_renderer.hpp"

namespace problemas {

class PictureScaler {
 public:
  PictureScaler(int output_width, int output_height, bool square_pixels);

  int OutputWidth() const { return output_width_; }
  int OutputHeight() const { return output_height_; }
  const PixelRect& Picture() const { return picture_; }

  // The output pixels that the frame's pixels in the rect (frame coordinates) reach.
  PixelRect Reach(const PixelRect& changed) const;
  // Draws the frame's pixels in `changed` into out (output_width x output_height pixels 0x00RRGGBB,
  // `pitch` pixels a row); returns the output rect it drew.
  PixelRect Draw(const Frame& frame, const PixelRect& changed, std::uint32_t* out, int pitch) const;
  // The whole output: the picture and the black around it.
  void DrawAll(const Frame& frame, std::uint32_t* out, int pitch) const;

 private:
  // For one output coordinate: the two frame pixels it lies between and the weight of the second, 0..256.
  struct Tap {
    int first;
    int second;
    int weight;
  };
  static std::vector<Tap> Taps(int frame_size, int multiple, int output_size);

  int output_width_;
  int output_height_;
  PixelRect picture_;
  std::vector<Tap> columns_;                   // per picture column
  std::vector<Tap> rows_;                      // per picture row
  mutable std::vector<std::uint32_t> across_;  // frame rows scaled across, while Draw runs
};

}  // namespace problemas
