// How soon the game in a window answers a key: sends the key to the window as xdotool's --window does,
// then looks at the window until its picture changes (the cursor's blink aside) or the window is gone,
// and prints which and after how many milliseconds. A test judges by the answer coming at all; the time
// is its measure.
//
// Usage: key_answer WINDOW_ID KEY DEADLINE_SECONDS   KEY as xdotool names it ("1", "ctrl+c")
// Prints "changed MS" or "gone MS"; exits 1, printing "no answer MS", if neither came by the deadline.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/vga/picture_geometry.hpp"

namespace {

bool window_gone = false;

int NoteGone(Display*, XErrorEvent*) {
  window_gone = true;
  return 0;
}

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<unsigned long> pixels;
};

// The window's pixels, or none once it is gone.
bool Capture(Display* display, Window window, Picture& picture) {
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) == 0 || window_gone) return false;
  XImage* image = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  XSync(display, False);
  if (image == nullptr || window_gone) return false;
  picture.width = attributes.width;
  picture.height = attributes.height;
  picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x)
      picture.pixels[static_cast<std::size_t>(y) * picture.width + x] = XGetPixel(image, x, y);
  }
  XDestroyImage(image);
  return true;
}

// Whether the screen shown changed: pixels differ outside the cells' last four scan lines, where the
// underline cursor blinks on its own.
bool ScreenChanged(const Picture& before, const Picture& now) {
  if (before.width != now.width || before.height != now.height) return true;
  const problemas::PixelRect rect = problemas::PictureRect(now.width, now.height, false);
  int differing = 0;
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    const double scan_line = std::fmod((y - rect.y) * 25.0 / rect.height, 1.0) * 16.0;
    if (scan_line >= 12.0) continue;
    for (int x = rect.x; x < rect.x + rect.width; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * now.width + x;
      if (before.pixels[at] != now.pixels[at]) ++differing;
    }
  }
  return differing >= 3;
}

// Presses and releases the modifiers and the key in turn, each event carrying the modifiers held, as
// xdotool does (SDL keeps its own account of the modifiers from their key events).
void SendKey(Display* display, Window window, const std::string& name) {
  struct Held {
    const char* modifier;
    const char* keysym;
    unsigned int mask;
  };
  static constexpr Held kModifiers[] = {
      {"ctrl", "Control_L", ControlMask}, {"shift", "Shift_L", ShiftMask}, {"alt", "Alt_L", Mod1Mask}};
  std::vector<std::pair<KeySym, unsigned int>> keys;
  std::string rest = name;
  for (std::size_t plus; (plus = rest.find('+')) != std::string::npos && plus + 1 < rest.size();
       rest.erase(0, plus + 1)) {
    for (const Held& held : kModifiers) {
      if (rest.compare(0, plus, held.modifier) == 0) keys.emplace_back(XStringToKeysym(held.keysym), held.mask);
    }
  }
  keys.emplace_back(XStringToKeysym(rest.c_str()), 0);
  XKeyEvent event{};
  event.display = display;
  event.window = window;
  event.root = DefaultRootWindow(display);
  event.subwindow = None;
  event.time = CurrentTime;
  event.same_screen = True;
  auto send = [&](int type, KeySym keysym) {
    event.type = type;
    event.keycode = XKeysymToKeycode(display, keysym);
    XSendEvent(display, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask,
               reinterpret_cast<XEvent*>(&event));
  };
  for (const auto& [keysym, mask] : keys) {
    send(KeyPress, keysym);
    event.state |= mask;
  }
  for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
    event.state &= ~key->second;
    send(KeyRelease, key->first);
  }
  XSync(display, False);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: key_answer WINDOW_ID KEY DEADLINE_SECONDS\n", stderr);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fputs("key_answer: no display\n", stderr);
    return 2;
  }
  XSetErrorHandler(NoteGone);
  const auto window = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
  Picture before;
  if (!Capture(display, window, before)) {
    std::puts("gone 0");
    return 0;
  }
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(std::atoi(argv[3]));
  SendKey(display, window, argv[2]);
  const Clock::time_point sent = Clock::now();
  auto elapsed_ms = [&] { return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent).count(); };
  Picture now;
  while (Clock::now() < deadline) {
    if (!Capture(display, window, now)) {
      std::printf("gone %lld\n", static_cast<long long>(elapsed_ms()));
      return 0;
    }
    if (ScreenChanged(before, now)) {
      std::printf("changed %lld\n", static_cast<long long>(elapsed_ms()));
      return 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::printf("no answer %lld\n", static_cast<long long>(elapsed_ms()));
  return 1;
}
