#pragma once
// The real screen and keyboard in a web page: the VGA's text mode drawn pixel for pixel into the page's
// 720 x 400 picture (only the cells that changed), which the page enlarges on the GPU; the page's key
// presses as the PC's key stream; and the clock's waits spent asleep until the next thing due: a frame
// at the display's next refresh (never more than one a refresh, none when nothing changed), the cursor's
// blink (the sound renders itself on the audio thread). While the page is hidden the clock stands still
// and the speaker is held.

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/display.hpp"
#include "platform/key_stream.hpp"
#include "platform/keyboard.hpp"
#include "platform/real/real_clock.hpp"
#include "platform/text_screen.hpp"
#include "platform/vga/font_atlas.hpp"
#include "platform/vga/frame_update.hpp"
#include "platform/vga/vga_renderer.hpp"
#include "platform/web/page_keys.hpp"
#include "platform/web/web_speaker.hpp"

namespace problemas {

class WebPage final : public Display, public Keyboard, public RealClock::Sleeper {
 public:
  using TimePoint = RealClock::SteadyClock::time_point;

  // One page at a time: the browser's key presses go to it.
  explicit WebPage(const FontAtlas& atlas);
  ~WebPage() override;
  WebPage(const WebPage&) = delete;
  WebPage& operator=(const WebPage&) = delete;

  // The speaker that the page's hiding holds; null for none.
  void SetSpeaker(WebSpeaker* speaker) { speaker_ = speaker; }

  // Takes the screen; it is drawn before the browser next has a turn, so the canvas always shows the last
  // screen presented whenever anything else can look at it.
  void Present(const TextScreen& screen) override;
  std::uint8_t ReadByte() override;
  void OfferTargets(std::span<const PointerTarget> targets) override;
  TimePoint::duration SleepUntil(TimePoint due) override;

  // Draws what is still waiting to be drawn: the program has ended.
  void Flush();

  // A key press from the browser.
  DomKeyUse KeyDown(const DomKeyPress& press);
  // A press of the mouse, a finger or a pen at (x, y) of the element that shows the picture, which is
  // width x height; the picture stands 4:3 in its middle. True when it clicked a target.
  bool PointAt(double x, double y, double width, double height);
  // A press on a named part of the board (the page's grid): a click on a cell of the area that gives its
  // keys, through the same path as a click on the picture. True when it typed them.
  bool ClickTarget(const CellArea& area, std::string_view keys);
  // Keystrokes typed and not yet read (at most the PC's 15).
  std::size_t KeystrokesWaiting() const { return keys_.Keystrokes(); }
  // The display's refresh that a frame was asked for has come; true when the wait under way has to be
  // planned again (the cursor's blink comes before its end).
  bool DrawFrame();
  static WebPage* Current() { return current_; }

 private:
  // Looks at the page's visibility (a hidden page holds the speaker, from the program's moment on, or
  // lets it go on at that moment) and shows what is due by now, at once or at the display's next refresh.
  // The program's moment is now, or the end of its wait if that has passed already (the schedule's
  // moment, where the program stands).
  void Refresh(TimePoint now, bool draw_at_once, TimePoint program_moment);
  void Refresh(TimePoint now, bool draw_at_once) { Refresh(now, draw_at_once, now); }
  // The next moment Refresh has something to do.
  TimePoint NextRefresh() const;
  // Gives the browser its turn (or not) on the way to `until`; a read always gives it one.
  void Pass(TimePoint until, bool at_least_a_turn);
  void ShowFrame(TimePoint moment);
  // Copies a rect of the frame into the canvas's pixels; false when no pixel there changed.
  bool CopyToScreen(const PixelRect& rect);
  // At a key wait with nothing but the blink due, the page draws the blink itself (the pictures of its
  // phases handed over here) and wakes the program only for what ends the read: true when it took it.
  bool HandOverBlink();
  // The page's blink is over: the frame and the canvas's pixels take the phase the page showed last.
  void TakeBackBlink();
  // The game animates (it waits on the clock) or waits for a key: the page keeps the screen awake or not.
  void SetAnimating(bool animating);

  static WebPage* current_;

  FontAtlas atlas_;
  Frame frame_;
  std::vector<std::uint32_t> screen_pixels_;  // RGBA, what the 720 x 400 canvas holds
  TextScreen pending_;
  FrameUpdate frame_update_;
  bool dirty_ = true;
  bool frame_asked_ = false;  // the page draws at its next display refresh
  bool animating_ = false;
  TimePoint waiting_until_{};  // the end of the wait under way
  TimePoint blink_start_;
  TimePoint next_blink_;
  double last_turn_ms_ = 0;
  std::vector<std::uint32_t> blink_pixels_;  // the page's blink: the rect at each of the four phases
  bool hidden_ = false;
  KeyStream keys_;                      // the PC's type-ahead: 15 keystrokes, the rest dropped
  std::vector<PointerTarget> offered_;  // the targets of the read under way, for the grid's presses
  WebSpeaker* speaker_ = nullptr;
};

}  // namespace problemas
