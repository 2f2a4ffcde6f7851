#include "platform/window/window.hpp"

#include <SDL.h>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>

#include "platform/vga/picture_scaler.hpp"
#include "platform/window/lost_display.hpp"
#include "platform/window/window_system.hpp"

namespace problemas {

namespace {

using SteadyClock = RealClock::SteadyClock;

// The card's own rate is the most that is worth drawing; a display that says nothing gets 60.
constexpr int kMostFramesPerSecond = 70;
constexpr int kLeastFramesPerSecond = 30;
constexpr int kUnknownFramesPerSecond = 60;

// What Close writes into the signal pipe to end its waker; a handler writes anything else.
constexpr char kStopWaker = 0;

// SDL's last resorts when no display answers (offscreen: a window drawn into memory; dummy, and its
// variant that reads the console's keys): nobody sees them, and the game would go on playing to nobody.
bool InvisibleVideoDriver(const char* driver) {
  return driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
                               std::strcmp(driver, "evdev") == 0);
}

// The player who names SDL's video driver gets that driver, even an invisible one (a recording, a
// benchmark).
bool VideoDriverChosen() {
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  return chosen != nullptr && chosen[0] != '\0';
}

// The display the player's environment names, as the error tells it.
std::string DisplayNamed() {
  const char* display = std::getenv("DISPLAY");
  std::string named = display == nullptr ? "DISPLAY unset" : std::string("DISPLAY=") + display;
  if (const char* wayland = std::getenv("WAYLAND_DISPLAY"); wayland != nullptr && wayland[0] != '\0') {
    named += std::string(", WAYLAND_DISPLAY=") + wayland;
  }
  return named;
}

}  // namespace

struct Window::Session {
  SDL_Window* window = nullptr;
  SDL_Surface* surface = nullptr;  // the window's own pixels; a new one after every change of size
  std::optional<SurfacePusher> pusher;
  std::optional<PictureScaler> scaler;
  std::vector<std::uint32_t> output;  // the scaled picture, converted into the surface's format
  bool video_started = false;
  // Where the window was before full screen, when there is no window manager to give it back.
  std::optional<SDL_Rect> windowed_place;
  std::optional<EndingSignalCatcher> ending_signals;
  // An ending signal's handler may not touch SDL: it writes a byte into the pipe, and this thread, asleep
  // on the pipe, turns it into an event of the type below, which wakes the wait for events at once.
  std::array<int, 2> signal_pipe{-1, -1};
  Uint32 signal_event = static_cast<Uint32>(-1);
  std::thread signal_waker;

  // Failing, the waits still see an ending signal, but only at their next blink edge.
  void StartSignalWaker() {
    if (pipe2(signal_pipe.data(), O_CLOEXEC) != 0) return;
    // A handler never blocks on a full pipe.
    fcntl(signal_pipe[1], F_SETFL, fcntl(signal_pipe[1], F_GETFL) | O_NONBLOCK);
    signal_event = SDL_RegisterEvents(1);
    const int read_end = signal_pipe[0];
    const Uint32 type = signal_event;
    signal_waker = std::thread([read_end, type] {
      pthread_setname_np(pthread_self(), "window-signals");
      for (;;) {
        char byte = kStopWaker;
        const ssize_t got = read(read_end, &byte, 1);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0 || byte == kStopWaker) return;
        if (type != static_cast<Uint32>(-1)) {
          SDL_Event event{};
          event.type = type;
          SDL_PushEvent(&event);
        }
      }
    });
    WakeOnEndingSignal(signal_pipe[1]);
  }

  void StopSignalWaker() {
    if (signal_pipe[0] < 0) return;
    WakeOnEndingSignal(-1);
    while (write(signal_pipe[1], &kStopWaker, 1) < 0 && errno == EINTR) {
    }
    signal_waker.join();
    close(signal_pipe[0]);
    close(signal_pipe[1]);
    signal_pipe = {-1, -1};
  }
};

Window::Window(FontAtlas atlas) : session_(std::make_unique<Session>()), atlas_(atlas) {}

Window::~Window() { Close(); }

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
  std::optional<FontAtlas> atlas = LoadVgaFont(options.font_path, error);
  if (!atlas) return nullptr;
  std::unique_ptr<Window> window(new Window(*atlas));
  window->square_pixels_ = options.square_pixels;
  Session& session = *window->session_;

  // The program handles its own signals; a puzzle left at its menu lets the screen saver come; the game's
  // thread never waits for the display's refresh.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // The picture goes straight into the window's own pixels, only where it changed: no GPU context, no
  // wait for a swap, and next to no work where the GPU is only emulated (a virtual display).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_APP_NAME, "problemas");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  session.video_started = true;
  if (InvisibleVideoDriver(SDL_GetCurrentVideoDriver()) && !VideoDriverChosen()) {
    error = "cannot open a window: no display reachable (" + DisplayNamed() + ")";
    window->Close();
    return nullptr;
  }

  SDL_Rect usable{0, 0, 1024, 768};
  SDL_GetDisplayUsableBounds(0, &usable);
  const PixelSize size = OpeningSize(options.scale, options.square_pixels, usable.w, usable.h);
  session.window = SDL_CreateWindow("problemas", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                                    size.height, SDL_WINDOW_RESIZABLE);
  if (session.window == nullptr) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    window->Close();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(session.window, kScreenWidth / 4, kScreenHeight / 4);

  SDL_DisplayMode mode{};
  int rate = kUnknownFramesPerSecond;
  if (SDL_GetWindowDisplayMode(session.window, &mode) == 0 && mode.refresh_rate > 0) rate = mode.refresh_rate;
  rate = std::clamp(rate, kLeastFramesPerSecond, kMostFramesPerSecond);
  window->frame_interval_ = std::chrono::nanoseconds(1'000'000'000 / rate);

  SDL_StartTextInput();
  session.ending_signals.emplace();
  session.StartSignalWaker();
  WatchForLostDisplay();

  const auto now = SteadyClock::now();
  window->blink_start_ = now;
  window->next_frame_ = now;
  window->next_blink_ = now;
  window->ShowFrame(now);
  return window;
}

void Window::Close() {
  if (!session_) return;
  Session& session = *session_;
  if (session.video_started) {
    StopWatchingForLostDisplay();
    session.StopSignalWaker();
    session.ending_signals.reset();
    session.pusher.reset();
    if (session.window != nullptr) SDL_DestroyWindow(session.window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The last of the library: what it keeps beside its subsystems goes too. The speaker, when there is
    // one, shuts its own subsystem down.
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) SDL_Quit();
  }
  session_.reset();
}

void Window::SetLostDisplayListener(std::function<void()> listener) { SetLostDisplayAction(std::move(listener)); }

void Window::SetRereadListener(std::function<void(Reread)> listener) {
  reread_listener_ = std::move(listener);
  translator_.SetRereadKeys(static_cast<bool>(reread_listener_));
}

void Window::SetNote(const std::string& note) {
  if (!session_ || session_->window == nullptr) return;
  SDL_SetWindowTitle(session_->window, note.empty() ? "problemas" : ("problemas - " + note).c_str());
}

std::string Window::VideoDriver() const {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr ? driver : "";
}

PixelSize Window::OutputSize() const {
  if (!session_ || !session_->scaler) return PixelSize{};
  return PixelSize{session_->scaler->OutputWidth(), session_->scaler->OutputHeight()};
}

void Window::Handle(const SDL_Event& event) {
  // The signal's waker only woke the wait; CheckEnded, next, sees the signal.
  if (event.type == session_->signal_event) return;
  switch (event.type) {
    case SDL_QUIT:
      if (ended_signal_ < 0) ended_signal_ = 0;
      return;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          if (ended_signal_ < 0) ended_signal_ = 0;
          return;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED: redisplay_ = true; return;
        default: return;
      }
    case SDL_MOUSEBUTTONDOWN:
      // A touch screen's taps come as fingers, below; SDL's mouse copies of them would click twice.
      if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
        PointAt(event.button.x, event.button.y);
      }
      return;
    case SDL_FINGERDOWN: {
      // A finger's place is a fraction of the window.
      int width = 0;
      int height = 0;
      SDL_GetWindowSize(session_->window, &width, &height);
      PointAt(static_cast<double>(event.tfinger.x) * width, static_cast<double>(event.tfinger.y) * height);
      return;
    }
    default: break;
  }
  switch (translator_.Event(event)) {
    case KeyAction::kInterrupt:
      if (ended_signal_ < 0) ended_signal_ = SIGINT;
      return;
    case KeyAction::kToggleFullScreen: ToggleFullScreen(); return;
    case KeyAction::kReread:
      if (reread_listener_) reread_listener_(translator_.LastReread());
      return;
    case KeyAction::kNone: return;
  }
}

void Window::PointAt(double x, double y) {
  // The picture stands where the last frame put it; before the first there is nothing to point at.
  if (!session_->scaler) return;
  if (const auto cell = CellAtPoint(session_->scaler->Picture(), x, y)) keys_.Click(cell->row, cell->column);
}

void Window::ToggleFullScreen() {
  Session& session = *session_;
  full_screen_ = !full_screen_;
  // Without a window manager nobody answers the request for full screen, though SDL then counts the
  // window as large as the display: the window is placed over the display, and back, by the program.
  const bool unmanaged = !WindowManagerPlacesWindow(session.window);
  if (full_screen_ && unmanaged) session.windowed_place = RealWindowRect(session.window);
  SDL_SetWindowFullscreen(session.window, full_screen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  if (unmanaged) {
    SDL_Rect bounds{};
    if (full_screen_ && SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(session.window)), &bounds) == 0) {
      PlaceWindow(session.window, bounds);
    } else if (!full_screen_ && session.windowed_place) {
      PlaceWindow(session.window, *session.windowed_place);
    }
  }
  redisplay_ = true;
}

void Window::Pump(int timeout_ms) {
  SDL_Event event;
  int got = timeout_ms > 0 ? SDL_WaitEventTimeout(&event, timeout_ms) : SDL_PollEvent(&event);
  // Everything already there comes in now, in order.
  while (got != 0) {
    Handle(event);
    got = SDL_PollEvent(&event);
  }
  translator_.EventsDrained();
}

void Window::CheckEnded() const {
  ThrowIfEndingSignal();
  if (ended_signal_ == 0) throw WindowClosed{};
  if (ended_signal_ > 0) throw EndingSignalArrived{ended_signal_};
}

Window::TimePoint Window::NextRefresh() const {
  if (redisplay_) return TimePoint::min();
  return frame_waiting_ ? std::min(next_frame_, next_blink_) : next_blink_;
}

void Window::Refresh(TimePoint now) {
  if (redisplay_ || (frame_waiting_ && now >= next_frame_) || now >= next_blink_) ShowFrame(now);
}

void Window::WaitUntil(TimePoint moment, bool exact) {
  const auto now = SteadyClock::now();
  if (moment <= now) return;
  // Events are waited for in whole milliseconds: an exact moment's last fraction is slept, any other
  // moment rounded up, so that a blink edge costs one wake-up, not two.
  const auto remaining = moment - now;
  const std::int64_t remaining_ms = exact ? std::chrono::duration_cast<std::chrono::milliseconds>(remaining).count()
                                          : std::chrono::ceil<std::chrono::milliseconds>(remaining).count();
  if (remaining_ms >= 1) {
    Pump(static_cast<int>(std::min<std::int64_t>(remaining_ms, INT_MAX)));
  } else {
    std::this_thread::sleep_until(moment);
  }
}

void Window::Present(const TextScreen& screen) {
  if (presented_once_ && screen.Version() == pending_version_) return;
  presented_once_ = true;
  pending_version_ = screen.Version();
  pending_ = screen;
  frame_waiting_ = true;
  const auto now = SteadyClock::now();
  if (now >= next_frame_) ShowFrame(now);
}

std::uint8_t Window::ReadByte() {
  for (;;) {
    Pump(0);
    CheckEnded();
    Refresh(SteadyClock::now());
    if (!keys_.Empty()) {
      const std::uint8_t byte = keys_.Pop();
      return byte;
    }
    WaitUntil(NextRefresh(), false);
  }
}

RealClock::SteadyClock::duration Window::SleepUntil(RealClock::SteadyClock::time_point due) {
  for (;;) {
    Pump(0);
    CheckEnded();
    Refresh(SteadyClock::now());
    if (SteadyClock::now() >= due) break;
    const TimePoint refresh = NextRefresh();
    WaitUntil(std::min(due, refresh), due <= refresh);
  }
  // The window never holds the game's clock.
  return SteadyClock::duration::zero();
}

void Window::DrawPicture(const std::vector<PixelRect>& changed) {
  Session& session = *session_;
  const bool whole = redisplay_ || session.surface == nullptr;
  if (whole) {
    // After a change of size the old surface is gone; asking again gives the new one.
    session.surface = SDL_GetWindowSurface(session.window);
    if (session.surface == nullptr) return;
    // The picture fits the window as it really is, which SDL's surface may exceed (a full screen that no
    // window manager made): only the surface's corner of that size is seen.
    int width = session.surface->w;
    int height = session.surface->h;
    if (const auto real = RealWindowRect(session.window)) {
      width = std::clamp(real->w, 1, width);
      height = std::clamp(real->h, 1, height);
    }
    if (!session.scaler || session.scaler->OutputWidth() != width || session.scaler->OutputHeight() != height) {
      session.scaler.emplace(width, height, square_pixels_);
      session.output.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    }
  }
  const PictureScaler& scaler = *session.scaler;
  const int width = scaler.OutputWidth();
  std::vector<SDL_Rect> reached;
  if (whole) {
    scaler.DrawAll(frame_, session.output.data(), width);
    reached.push_back(SDL_Rect{0, 0, width, scaler.OutputHeight()});
  } else {
    for (const PixelRect& rect : changed) {
      const PixelRect reach = scaler.Draw(frame_, rect, session.output.data(), width);
      if (reach.width > 0 && reach.height > 0) reached.push_back(SDL_Rect{reach.x, reach.y, reach.width, reach.height});
    }
    if (reached.empty()) return;
  }
  SDL_Surface* surface = session.surface;
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  const int bytes_per_pixel = surface->format->BytesPerPixel;
  for (const SDL_Rect& reach : reached) {
    SDL_ConvertPixels(reach.w, reach.h, SDL_PIXELFORMAT_RGB888,
                      session.output.data() + static_cast<std::ptrdiff_t>(reach.y) * width + reach.x,
                      width * static_cast<int>(sizeof(std::uint32_t)), surface->format->format,
                      static_cast<Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(reach.y) * surface->pitch +
                          static_cast<std::ptrdiff_t>(reach.x) * bytes_per_pixel,
                      surface->pitch);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (!session.pusher) session.pusher.emplace(session.window);
  if (session.pusher->Push(*surface, reached)) return;
  if (whole) {
    SDL_UpdateWindowSurface(session.window);
  } else {
    SDL_UpdateWindowSurfaceRects(session.window, reached.data(), static_cast<int>(reached.size()));
  }
}

void Window::ShowFrame(TimePoint now) {
  const BlinkPhase phase = BlinkPhaseAt(now - blink_start_);
  DrawPicture(frame_update_.Update(atlas_, pending_, phase, frame_).RowRuns());
  const auto done = SteadyClock::now();
  ++frames_shown_;
  if (frame_times_.size() < kMaxPresentTimes) frame_times_.push_back(done - now);
  frame_waiting_ = false;
  redisplay_ = false;
  next_frame_ = now + frame_interval_;
  next_blink_ = blink_start_ + NextBlinkEdge(now - blink_start_);
}

}  // namespace problemas
