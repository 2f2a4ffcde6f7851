#pragma once
// What the window system decides about the window and SDL cannot always tell: the size it really has, and
// whether a window manager is there to put it in full screen. On X11 without a window manager (a bare X
// session, a kiosk) a request for full screen is answered by nobody, while SDL already counts the window
// as large as the display.

#include <SDL_video.h>

#include <optional>

namespace problemas {

// Where the window is and how large, as the display server has it; nullopt where SDL's own figures are
// the truth (any window system but X11).
std::optional<SDL_Rect> RealWindowRect(SDL_Window* window);
// False on X11 when no window manager runs that would make the window full screen (or give it back its
// size afterwards); the window then has to be placed by the program itself.
bool WindowManagerPlacesWindow(SDL_Window* window);
// Moves and resizes the window to the rect, above the others; for a window no manager places.
void PlaceWindow(SDL_Window* window, const SDL_Rect& rect);

}  // namespace problemas
