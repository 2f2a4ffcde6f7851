#include "platform/window/lost_display.hpp"

#include <SDL.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>

#include "platform/real/ending_signals.hpp"

#ifdef PROBLEMAS_HAVE_X11
#include <X11/Xlib.h>
#endif

namespace problemas {

namespace {

std::function<void()>& LostDisplayAction() {
  static std::function<void()> action;
  return action;
}

#ifdef PROBLEMAS_HAVE_X11
XIOErrorHandler previous_handler = nullptr;
bool watching = false;

// Xlib calls this when the connection breaks; it must not return (Xlib would end the process itself),
// and nothing of the display may be touched any more, so there is no unwinding back to the game.
int OnLostConnection(Display*) {
  if (LostDisplayAction()) LostDisplayAction()();
  std::fflush(nullptr);
  EndBySignal(SIGHUP);
}
#endif

}  // namespace

void WatchForLostDisplay() {
#ifdef PROBLEMAS_HAVE_X11
  const char* driver = SDL_GetCurrentVideoDriver();
  if (watching || driver == nullptr || std::strcmp(driver, "x11") != 0) return;
  previous_handler = XSetIOErrorHandler(OnLostConnection);
  watching = true;
#endif
}

void StopWatchingForLostDisplay() {
#ifdef PROBLEMAS_HAVE_X11
  if (!watching) return;
  XSetIOErrorHandler(previous_handler);
  watching = false;
#endif
}

void SetLostDisplayAction(std::function<void()> action) { LostDisplayAction() = std::move(action); }

}  // namespace problemas
