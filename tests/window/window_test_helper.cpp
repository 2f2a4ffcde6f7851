// What the real-window test needs beside the game: the renderer's picture of a screen the headless PC
// reaches, a comparison of a screenshot with it, and the window manager's close request.
//
// Usage: window_test_helper picture KEYS OUT.ppm [LANGUAGE]   prints the cursor's row and column; the game
//                                                         played in LANGUAGE (--language's), else Portuguese
//        window_test_helper compare SHOT.ppm EXPECTED.ppm ROW COLUMN   all pixels but the cursor cell's
//        window_test_helper compare-scaled SHOT.ppm EXPECTED.ppm ROW COLUMN SQUARE
//                                   a shot of any size against the expected picture scaled into that size
//                                   (SQUARE 1: square pixels), all pixels but those the cursor cell reaches
//        window_test_helper close WINDOW_ID               WM_DELETE_WINDOW, as a window manager sends it

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "headless_picture.hpp"
#include "platform/vga/picture_scaler.hpp"

namespace {

namespace snapshot = problemas::snapshot;

int Compare(const std::string& shot_path, const std::string& expected_path, int cursor_row, int cursor_column) {
  const auto shot = snapshot::ReadPpm(shot_path);
  const auto expected = snapshot::ReadPpm(expected_path);
  if (!shot || !expected) {
    std::printf("not a 720 x 400 picture\n");
    return 1;
  }
  int differing = 0;
  for (int y = 0; y < problemas::kScreenHeight; ++y) {
    for (int x = 0; x < problemas::kScreenWidth; ++x) {
      const bool cursor_cell = x / problemas::kGlyphWidth == cursor_column && y / problemas::kGlyphHeight == cursor_row;
      if (!cursor_cell && shot->At(x, y) != expected->At(x, y)) ++differing;
    }
  }
  std::printf("%d pixels differ\n", differing);
  return differing == 0 ? 0 : 1;
}

// A binary PPM of any size, as 0x00RRGGBB pixels.
struct Shot {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

std::optional<Shot> ReadAnyPpm(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  in >> magic;
  Shot shot;
  int maximum = 0;
  in >> shot.width >> shot.height >> maximum;
  in.get();
  if (!in || magic != "P6" || shot.width <= 0 || shot.height <= 0 || maximum != 255) return std::nullopt;
  shot.pixels.resize(static_cast<std::size_t>(shot.width) * static_cast<std::size_t>(shot.height));
  for (std::uint32_t& pixel : shot.pixels) {
    unsigned char rgb[3];
    if (!in.read(reinterpret_cast<char*>(rgb), 3)) return std::nullopt;
    pixel = (std::uint32_t{rgb[0]} << 16) | (std::uint32_t{rgb[1]} << 8) | rgb[2];
  }
  return shot;
}

int CompareScaled(const std::string& shot_path, const std::string& expected_path, int cursor_row, int cursor_column,
                  bool square_pixels) {
  const auto shot = ReadAnyPpm(shot_path);
  const auto expected = snapshot::ReadPpm(expected_path);
  if (!shot || !expected) {
    std::printf("not a picture\n");
    return 1;
  }
  const problemas::PictureScaler scaler(shot->width, shot->height, square_pixels);
  std::vector<std::uint32_t> scaled(shot->pixels.size());
  scaler.DrawAll(*expected, scaled.data(), shot->width);
  const problemas::PixelRect cursor =
      scaler.Reach(problemas::PixelRect{cursor_column * problemas::kGlyphWidth, cursor_row * problemas::kGlyphHeight,
                                        problemas::kGlyphWidth, problemas::kGlyphHeight});
  int differing = 0;
  for (int y = 0; y < shot->height; ++y) {
    for (int x = 0; x < shot->width; ++x) {
      const bool cursor_cell =
          x >= cursor.x && x < cursor.x + cursor.width && y >= cursor.y && y < cursor.y + cursor.height;
      const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(shot->width) + x;
      if (!cursor_cell && shot->pixels[at] != scaled[at]) ++differing;
    }
  }
  std::printf("%dx%d, picture %dx%d at %d,%d: %d pixels differ\n", shot->width, shot->height, scaler.Picture().width,
              scaler.Picture().height, scaler.Picture().x, scaler.Picture().y, differing);
  return differing == 0 ? 0 : 1;
}

int Close(const std::string& window_id) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 1;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = static_cast<Window>(std::strtoul(window_id.c_str(), nullptr, 0));
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
  XFlush(display);
  XCloseDisplay(display);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "picture" && argc == 4) return snapshot::WriteReferencePicture(argv[2], argv[3]);
  if (command == "picture" && argc == 5) return snapshot::WriteReferencePicture(argv[2], argv[3], argv[4]);
  if (command == "compare" && argc == 6) return Compare(argv[2], argv[3], std::atoi(argv[4]), std::atoi(argv[5]));
  if (command == "compare-scaled" && argc == 7) {
    return CompareScaled(argv[2], argv[3], std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]) != 0);
  }
  if (command == "close" && argc == 3) return Close(argv[2]);
  std::fprintf(stderr,
               "usage: window_test_helper picture KEYS OUT [LANGUAGE] | compare SHOT EXPECTED ROW COLUMN | "
               "compare-scaled SHOT EXPECTED ROW COLUMN SQUARE | close ID\n");
  return 2;
}
