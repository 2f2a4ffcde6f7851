#pragma once
// What the window system decides about the window and SDL cannot always tell: the size it really has, and
// whether a window manager is there to put it in full screen. On X11 without a window manager (a bare X
// session, a kiosk) a request for full screen is answered by nobody, while SDL already counts the window
// as large as the display.

#include <SDL_video.h>

#include <memory>
#include <optional>
#include <span>

namespace problemas {

// Where the window is and how large, as the display server has it; nullopt where SDL's own figures are
// the truth (any window system but X11).
std::optional<SDL_Rect> RealWindowRect(SDL_Window* window);
// False on X11 when no window manager runs that would make the window full screen (or give it back its
// size afterwards); the window then has to be placed by the program itself.
bool WindowManagerPlacesWindow(SDL_Window* window);
// Moves and resizes the window to the rect, above the others; for a window no manager places.
void PlaceWindow(SDL_Window* window, const SDL_Rect& rect);

// Hands parts of the window's surface (SDL_GetWindowSurface's pixels) to the display server without
// waiting for it to have drawn them. SDL's own update waits for the server's answer after every picture
// (an X11 round trip, a second wake-up of the game's thread at each blink edge); the pixels are copied
// into the request here, so nothing is left for the server to read later and there is nothing to wait
// for. Only on X11; elsewhere Push refuses and SDL's update serves.
class SurfacePusher {
 public:
  explicit SurfacePusher(SDL_Window* window);
  ~SurfacePusher();
  SurfacePusher(const SurfacePusher&) = delete;
  SurfacePusher& operator=(const SurfacePusher&) = delete;

  // False when this window system has no such way, or the surface is not in the window's own format.
  bool Push(const SDL_Surface& surface, std::span<const SDL_Rect> rects);

 private:
  struct Target;
  std::unique_ptr<Target> target_;
};

}  // namespace problemas
