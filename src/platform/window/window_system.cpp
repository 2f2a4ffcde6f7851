#include "platform/window/window_system.hpp"

#include <SDL_syswm.h>

#ifdef PROBLEMAS_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

#include <algorithm>

namespace problemas {

namespace {

#ifdef PROBLEMAS_HAVE_X11
struct X11Window {
  Display* display;
  ::Window window;
};

std::optional<X11Window> X11Of(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return std::nullopt;
  }
  return X11Window{info.info.x11.display, info.info.x11.window};
}

// A request about a window that may be gone fails without ending the program (Xlib's default).
bool x11_request_failed = false;
int NoteFailedRequest(Display*, XErrorEvent*) {
  x11_request_failed = true;
  return 0;
}

// The window that the property names on `on`, if it holds one.
std::optional<::Window> WindowProperty(Display* display, ::Window on, Atom property) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  std::optional<::Window> result;
  if (XGetWindowProperty(display, on, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &remaining, &data) ==
          Success &&
      type == XA_WINDOW && format == 32 && count == 1) {
    result = *reinterpret_cast<::Window*>(data);
  }
  if (data != nullptr) XFree(data);
  return result;
}
#endif

}  // namespace

std::optional<SDL_Rect> RealWindowRect(SDL_Window* window) {
#ifdef PROBLEMAS_HAVE_X11
  const auto x11 = X11Of(window);
  if (!x11) return std::nullopt;
  XWindowAttributes attributes;
  if (XGetWindowAttributes(x11->display, x11->window, &attributes) == 0) return std::nullopt;
  int x = 0;
  int y = 0;
  ::Window child = None;
  XTranslateCoordinates(x11->display, x11->window, attributes.root, 0, 0, &x, &y, &child);
  return SDL_Rect{x, y, attributes.width, attributes.height};
#else
  (void)window;
  return std::nullopt;
#endif
}

bool WindowManagerPlacesWindow(SDL_Window* window) {
#ifdef PROBLEMAS_HAVE_X11
  const auto x11 = X11Of(window);
  if (!x11) return true;
  // A manager that follows the desktop's conventions names a window of its own on the root, and that
  // window names itself: a name left behind by a manager that has gone does not.
  Display* display = x11->display;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  const auto named = WindowProperty(display, DefaultRootWindow(display), check);
  if (!named) return false;
  XSync(display, False);
  x11_request_failed = false;
  const XErrorHandler previous = XSetErrorHandler(NoteFailedRequest);
  const auto itself = WindowProperty(display, *named, check);
  XSync(display, False);
  XSetErrorHandler(previous);
  return !x11_request_failed && itself == named;
#else
  (void)window;
  return true;
#endif
}

void PlaceWindow(SDL_Window* window, const SDL_Rect& rect) {
#ifdef PROBLEMAS_HAVE_X11
  const auto x11 = X11Of(window);
  if (!x11) return;
  XMoveResizeWindow(x11->display, x11->window, rect.x, rect.y, static_cast<unsigned>(rect.w),
                    static_cast<unsigned>(rect.h));
  XRaiseWindow(x11->display, x11->window);
  XSync(x11->display, False);
#else
  (void)window;
  (void)rect;
#endif
}

#ifdef PROBLEMAS_HAVE_X11
struct SurfacePusher::Target {
  Display* display = nullptr;
  ::Window window = None;
  Visual* visual = nullptr;
  int depth = 0;
  GC gc = nullptr;
};

SurfacePusher::SurfacePusher(SDL_Window* window) {
  const auto x11 = X11Of(window);
  if (!x11) return;
  XWindowAttributes attributes;
  if (XGetWindowAttributes(x11->display, x11->window, &attributes) == 0) return;
  XGCValues values{};
  values.graphics_exposures = False;
  GC gc = XCreateGC(x11->display, x11->window, GCGraphicsExposures, &values);
  if (gc == nullptr) return;
  target_ = std::make_unique<Target>(Target{x11->display, x11->window, attributes.visual, attributes.depth, gc});
}

SurfacePusher::~SurfacePusher() {
  if (target_) XFreeGC(target_->display, target_->gc);
}

bool SurfacePusher::Push(const SDL_Surface& surface, std::span<const SDL_Rect> rects) {
  if (!target_ || surface.format->BitsPerPixel != 32) return false;
  // An image over the surface's own pixels, in the visual SDL chose them for; XPutImage copies what it
  // sends, so the surface may be drawn again at once.
  XImage* image = XCreateImage(target_->display, target_->visual, static_cast<unsigned>(target_->depth), ZPixmap, 0,
                               static_cast<char*>(surface.pixels), static_cast<unsigned>(surface.w),
                               static_cast<unsigned>(surface.h), 32, surface.pitch);
  if (image == nullptr) return false;
  image->byte_order = SDL_BYTEORDER == SDL_BIG_ENDIAN ? MSBFirst : LSBFirst;
  for (const SDL_Rect& rect : rects) {
    const int x = std::max(rect.x, 0);
    const int y = std::max(rect.y, 0);
    const int width = std::min(rect.x + rect.w, surface.w) - x;
    const int height = std::min(rect.y + rect.h, surface.h) - y;
    if (width <= 0 || height <= 0) continue;
    XPutImage(target_->display, target_->window, target_->gc, image, x, y, x, y, static_cast<unsigned>(width),
              static_cast<unsigned>(height));
  }
  // The pixels are the surface's, not the image's to free.
  image->data = nullptr;
  XDestroyImage(image);
  XFlush(target_->display);
  return true;
}
#else
struct SurfacePusher::Target {};

SurfacePusher::SurfacePusher(SDL_Window* window) { (void)window; }

SurfacePusher::~SurfacePusher() = default;

bool SurfacePusher::Push(const SDL_Surface& surface, std::span<const SDL_Rect> rects) {
  (void)surface;
  (void)rects;
  return false;
}
#endif

}  // namespace problemas
