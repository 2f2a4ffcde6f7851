// What the real-window test needs beside the game: the renderer's picture of a screen the headless PC
// reaches, a comparison of a screenshot with it, and the window manager's close request.
//
// Usage: window_test_helper picture KEYS OUT.ppm          prints the cursor's row and column
//        window_test_helper compare SHOT.ppm EXPECTED.ppm ROW COLUMN   all pixels but the cursor cell's
//        window_test_helper close WINDOW_ID               WM_DELETE_WINDOW, as a window manager sends it

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "headless_picture.hpp"

namespace {

namespace snapshot = problemas::snapshot;

int Picture(const std::string& keys, const std::string& path) {
  std::string error;
  const auto font = snapshot::InstalledFont(error);
  if (!font) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const problemas::TextScreen screen = snapshot::PlayProgram(keys);
  if (!snapshot::WritePpm(problemas::RenderScreen(*font, screen, problemas::BlinkPhase{false, true}), path)) return 1;
  std::printf("%d %d\n", screen.CursorRow(), screen.CursorColumn());
  return 0;
}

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
  if (command == "picture" && argc == 4) return Picture(argv[2], argv[3]);
  if (command == "compare" && argc == 6) return Compare(argv[2], argv[3], std::atoi(argv[4]), std::atoi(argv[5]));
  if (command == "close" && argc == 3) return Close(argv[2]);
  std::fprintf(stderr, "usage: window_test_helper picture KEYS OUT | compare SHOT EXPECTED ROW COLUMN | close ID\n");
  return 2;
}
