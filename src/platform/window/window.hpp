#pragma once
// The real screen and keyboard in a window: the VGA's text mode drawn pixel for pixel through SDL2 video,
// keys turned into the PC's key stream, and the waits of the clock spent reading keys, drawing the frames
// that are due and blinking the cursor. A wait sleeps until its next event or its next due moment (a blink
// edge, a frame to draw, the clock's due time), never in slices: an ending signal wakes it through an
// event of its own.

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display.hpp"
#include "platform/key_stream.hpp"
#include "platform/keyboard.hpp"
#include "platform/real/ending_signals.hpp"
#include "platform/real/real_clock.hpp"
#include "platform/text_screen.hpp"
#include "platform/vga/font_atlas.hpp"
#include "platform/vga/frame_update.hpp"
#include "platform/vga/picture_geometry.hpp"
#include "platform/vga/vga_renderer.hpp"
#include "platform/window/vga_font.hpp"
#include "platform/window/window_keys.hpp"

namespace problemas {

struct WindowOptions {
  int scale = 0;  // the window opens at scale times 720 pixels wide; 0: as large as fits the desktop
  bool square_pixels = false;
  std::string font_path = kVgaFontPath;
};

// The player closed the window: the program ends at once, with exit code 0. Ctrl+C in the window, and
// SIGINT, SIGTERM or SIGHUP, end it as in the terminal, by EndingSignalArrived.
struct WindowClosed {};

class Window final : public Display, public Keyboard, public RealClock::Sleeper {
 public:
  static constexpr std::size_t kMaxPresentTimes = 1 << 20;

  // Builds the font atlas and opens the window; null, with the reason, when either cannot be done. A
  // window no display shows (SDL's invisible drivers, its fallback when no display answers) is refused
  // unless SDL_VIDEODRIVER asks for one.
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
  ~Window() override;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // The window gone and the video subsystem shut down.
  void Close();

  // Takes the screen; it is drawn at once, or at the display's next frame if the last one was drawn less
  // than a frame ago (a newer screen replaces one still waiting). Never waits for the display.
  void Present(const TextScreen& screen) override;
  std::uint8_t ReadByte() override;
  void OfferTargets(std::span<const PointerTarget> targets) override { keys_.OfferTargets(targets); }
  RealClock::SteadyClock::duration SleepUntil(RealClock::SteadyClock::time_point due) override;

  // Called when the connection to the display is lost, just before the program ends at once by SIGHUP:
  // the place to silence the speaker.
  void SetLostDisplayListener(std::function<void()> listener);
  // While the screen is narrated: told when a re-reading key is pressed (Alt+Shift+L, J or U), which the
  // game never sees. Without a listener those keys are Alt chords as ever.
  void SetRereadListener(std::function<void(Reread)> listener);

  // A line of the program's own that stands while the game runs (the sound that could not be had): in the
  // title bar, after the program's name, never in the picture.
  void SetNote(const std::string& note);

  // Frames drawn on the window, and how long each took to draw and hand over, for the benchmarks.
  std::uint64_t FramesShown() const { return frames_shown_; }
  const std::vector<std::chrono::nanoseconds>& FrameTimes() const { return frame_times_; }
  // The display system SDL shows the window on ("x11", "wayland", ...).
  std::string VideoDriver() const;
  // The output size the picture is drawn into.
  PixelSize OutputSize() const;

 private:
  struct Session;
  explicit Window(FontAtlas atlas);

  using TimePoint = RealClock::SteadyClock::time_point;

  void Pump(int timeout_ms);
  void Handle(const SDL_Event& event);
  // A click or a tap at a point of the window, in the window's own coordinates: the keys of the target
  // under it, if the point is on the picture.
  void PointAt(double x, double y);
  // Alt+Enter: full screen, or the window as it was.
  void ToggleFullScreen();
  // Throws WindowClosed when the window was closed, EndingSignalArrived when the program was asked to end.
  void CheckEnded() const;
  // Draws what is due by now: a waiting screen whose frame has come, a blink edge, a window that needs its
  // picture again.
  void Refresh(TimePoint now);
  // The next moment Refresh has something to draw.
  TimePoint NextRefresh() const;
  // Waits for events until the moment: on it, when exact (the clock's due time), else within a
  // millisecond after it (a drawing, whose picture is taken from the time it is drawn).
  void WaitUntil(TimePoint moment, bool exact);
  void ShowFrame(TimePoint now);
  // Redraws the cells that changed since the last frame; returns the frame's rects they cover.
  // Scales the changed parts (everything, when the window needs its whole picture) into the window.
  void DrawPicture(const std::vector<PixelRect>& changed);

  std::unique_ptr<Session> session_;
  FontAtlas atlas_;
  Frame frame_;
  TextScreen pending_;  // the screen as last presented
  FrameUpdate frame_update_;
  bool frame_waiting_ = false;
  bool redisplay_ = false;  // the window lost its picture (exposed, resized)
  std::uint64_t pending_version_ = 0;
  bool presented_once_ = false;
  TimePoint blink_start_;
  TimePoint next_frame_;
  TimePoint next_blink_;
  std::chrono::nanoseconds frame_interval_{};
  KeyStream keys_;  // the PC's type-ahead: 15 keystrokes, the rest dropped
  WindowKeys translator_{keys_};
  int ended_signal_ = -1;  // -1: not ended; 0: closed; else Ctrl+C typed (SIGINT)
  bool square_pixels_ = false;
  bool full_screen_ = false;
  std::function<void(Reread)> reread_listener_;
  std::uint64_t frames_shown_ = 0;
  std::vector<std::chrono::nanoseconds> frame_times_;
};

}  // namespace problemas
