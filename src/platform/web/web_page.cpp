#include "platform/web/web_page.hpp"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "platform/vga/picture_geometry.hpp"
#include "platform/web/page_narration_text.hpp"
#include "platform/web/wait_plan.hpp"

// The page's side lives in page/page.js, as Module.page.
// The bodies are JavaScript, which the C++ formatter would break.
// clang-format off
EM_ASYNC_JS(void, page_wait, (int timer_ms), { await Module.page.wait(timer_ms); });
EM_JS(int, page_hidden, (), { return Module.page.hidden() ? 1 : 0; });
EM_JS(void, page_draw_screen, (const void* pixels, int x, int y, int width, int height),
      { Module.page.drawScreen(pixels, x, y, width, height); });
EM_JS(void, page_ask_frame, (), { Module.page.askFrame(); });
EM_JS(void, page_animating, (int animating), { Module.page.animating(animating !== 0); });
EM_JS(void, page_read_begins, (), { Module.page.readBegins(); });
EM_JS(void, page_read_ends, (int byte), { Module.page.readEnds(byte); });
EM_JS(void, page_attach, (), { Module.page.attach(); });
EM_JS(void, page_blink, (const void* phases, int x, int y, int width, int height, double first_edge_ms,
                         double edge_ms, int first_edge),
      { Module.page.blink(phases, x, y, width, height, first_edge_ms, edge_ms, first_edge); });
EM_JS(int, page_blink_ends, (), { return Module.page.blinkEnds(); });
// clang-format on

namespace problemas {

namespace {

double Milliseconds(RealClock::SteadyClock::time_point moment) {
  return std::chrono::duration<double, std::milli>(moment.time_since_epoch()).count();
}

// The canvas's pixel layout, bytes R, G, B, A.
std::uint32_t Rgba(Rgb colour) {
  return 0xFF000000u | static_cast<std::uint32_t>(Blue(colour)) << 16 | static_cast<std::uint32_t>(Green(colour)) << 8 |
         Red(colour);
}

// What the page hands over with a key press: the key's and the code's code points, and the modifiers.
constexpr int kKeyLength = 32;
std::array<char32_t, 2 * kKeyLength> key_buffer{};
enum Modifier { kShift = 1, kCtrl = 2, kAlt = 4, kMeta = 8, kAltGraph = 16 };

}  // namespace

WebPage* WebPage::current_ = nullptr;

WebPage::WebPage(const FontAtlas& atlas)
    : atlas_(atlas), screen_pixels_(static_cast<std::size_t>(kScreenWidth * kScreenHeight), 0xFF000000u) {
  current_ = this;
  const TimePoint now = RealClock::SteadyClock::now();
  blink_start_ = now;
  next_blink_ = now;
  last_turn_ms_ = Milliseconds(now);
  page_attach();
}

WebPage::~WebPage() {
  if (current_ == this) current_ = nullptr;
}

DomKeyUse WebPage::KeyDown(const DomKeyPress& press) { return TranslatePageKey(press, keys_); }

bool WebPage::PointAt(double x, double y, double width, double height) {
  // The browser's sizes are fractions of a CSS pixel; counted in 64ths the picture's place is as exact.
  constexpr double kSteps = 64;
  if (!(width > 0 && height > 0 && width < 1e6 && height < 1e6)) return false;
  const PixelRect picture =
      PictureRect(static_cast<int>(std::lround(width * kSteps)), static_cast<int>(std::lround(height * kSteps)), false);
  const auto cell = CellAtPoint(picture, x * kSteps, y * kSteps);
  return cell && keys_.Click(cell->row, cell->column);
}

void WebPage::OfferTargets(std::span<const PointerTarget> targets) {
  offered_.assign(targets.begin(), targets.end());
  keys_.OfferTargets(targets);
}

bool WebPage::ClickTarget(const CellArea& area, std::string_view keys) {
  const auto cell = CellThatTypes(offered_, area, keys);
  return cell && keys_.Click(cell->first, cell->second);
}

void WebPage::Present(const TextScreen& screen) {
  if (!dirty_ && screen.Version() == pending_.Version() && frame_update_.DrawnOnce()) return;
  pending_ = screen;
  dirty_ = true;
}

void WebPage::Flush() { Refresh(RealClock::SteadyClock::now(), true); }

void WebPage::SetAnimating(bool animating) {
  if (animating == animating_) return;
  animating_ = animating;
  page_animating(animating ? 1 : 0);
}

void WebPage::Refresh(TimePoint now, bool draw_at_once, TimePoint program_moment) {
  const bool hidden = page_hidden() != 0;
  if (hidden != hidden_) {
    hidden_ = hidden;
    if (speaker_ != nullptr) speaker_->HoldAt(hidden, program_moment);
  }
  // A timer may come a hair before the edge it was set for: that edge is drawn all the same.
  const bool blink_due = now + std::chrono::milliseconds(1) >= next_blink_;
  if (dirty_ || blink_due) {
    if (draw_at_once) {
      ShowFrame(blink_due ? std::max(now, next_blink_) : now);
      // A frame still asked of the display finds nothing left to draw.
      frame_asked_ = false;
    } else if (!frame_asked_) {
      frame_asked_ = true;
      page_ask_frame();
    }
  }
}

bool WebPage::DrawFrame() {
  const bool asked = frame_asked_;
  frame_asked_ = false;
  const TimePoint now = RealClock::SteadyClock::now();
  if (dirty_ || now >= next_blink_) ShowFrame(now);
  // The wait under way was planned without the blink: it is planned again if the blink comes first.
  return asked && NextRefresh() < waiting_until_;
}

WebPage::TimePoint WebPage::NextRefresh() const {
  // A frame asked for is the display's to time, and the browser's event will come for it.
  return frame_asked_ ? TimePoint::max() : next_blink_;
}

void WebPage::Pass(TimePoint until, bool at_least_a_turn) {
  const auto now = RealClock::SteadyClock::now();
  const double until_ms = until == TimePoint::max() ? kNoMomentMs * 2 + Milliseconds(now) : Milliseconds(until);
  WaitStep step = PlanWait(Milliseconds(now), until_ms, last_turn_ms_);
  if (step.kind == WaitStep::Kind::kDone) {
    if (!at_least_a_turn) return;
    step.kind = WaitStep::Kind::kTurn;
  }
  waiting_until_ = until;
  switch (step.kind) {
    case WaitStep::Kind::kTimer: page_wait(step.timer_ms); break;
    case WaitStep::Kind::kEvent: page_wait(-1); break;
    default: page_wait(0); break;
  }
  last_turn_ms_ = Milliseconds(RealClock::SteadyClock::now());
}

std::uint8_t WebPage::ReadByte() {
  SetAnimating(false);
  page_read_begins();
  for (;;) {
    // Whoever looks at the page while the game waits for a key sees the screen it waits on.
    Refresh(RealClock::SteadyClock::now(), true);
    if (!keys_.Empty()) {
      const std::uint8_t byte = keys_.Pop();
      page_read_ends(byte);
      return byte;
    }
    if (!hidden_ && HandOverBlink()) {
      Pass(TimePoint::max(), true);
      TakeBackBlink();
      continue;
    }
    // Hidden, only a key or the page shown again can end the read: no frames to draw meanwhile.
    Pass(hidden_ ? TimePoint::max() : NextRefresh(), true);
  }
}

WebPage::TimePoint::duration WebPage::SleepUntil(TimePoint due) {
  SetAnimating(true);
  TimePoint::duration held{};
  // Where the game stands still from: the speaker's hold, or this wait's start if hidden before it.
  TimePoint held_from = RealClock::SteadyClock::now();
  for (;;) {
    const TimePoint now = RealClock::SteadyClock::now();
    const bool was_hidden = hidden_;
    // Hidden after the wait's end already, the program stands at that end: the change due then has not
    // been made, and the sound holds before it.
    const TimePoint moment = was_hidden ? now : std::min(now, due + held);
    Refresh(now, false, moment);
    if (hidden_) {
      if (!was_hidden) held_from = moment;
      // The game stands still until the page is shown again; the browser wakes it then.
      Pass(TimePoint::max(), true);
      continue;
    }
    // Held from the moment the speaker was held to the moment it goes on (the same readings as the
    // speaker's): the sound leaves out exactly what the game does.
    if (was_hidden) held += now - held_from;
    const TimePoint target = due + held;
    if (now >= target) {
      // Late already: no turn, unless the browser has waited too long for one.
      Pass(target, false);
      break;
    }
    Pass(std::min(target, NextRefresh()), false);
  }
  return held;
}

namespace {

// The blink's whole cycle: the cursor's two phases times the text's two.
constexpr std::int64_t kBlinkPhases = 4;
// A blink larger than this (blinking text far from the cursor) stays the program's to draw: the page's
// copies of its four phases would weigh more than the wake-ups they save.
constexpr int kMostBlinkPixels = kScreenWidth * kScreenHeight / 8;

std::size_t PhaseSlot(std::int64_t edge) { return static_cast<std::size_t>(edge % kBlinkPhases); }

}  // namespace

bool WebPage::HandOverBlink() {
  if (dirty_ || frame_asked_ || !frame_update_.DrawnOnce()) return false;
  const std::int64_t first_edge = BlinkEdgesBy(next_blink_ - blink_start_);
  const auto phase_of = [](std::int64_t edge) { return BlinkPhaseAt(BlinkEdge(edge)); };
  // The frame goes once round the cycle, which ends at the phase it shows: what changes on the way is the
  // blink's rect.
  ChangedCells blinking;
  for (std::int64_t edge = first_edge; edge < first_edge + kBlinkPhases; ++edge) {
    blinking.Add(frame_update_.Update(atlas_, pending_, phase_of(edge), frame_));
  }
  const PixelRect rect = blinking.Bounds().value_or(PixelRect{});
  const int area = rect.width * rect.height;
  if (area > kMostBlinkPixels) return false;
  blink_pixels_.assign(static_cast<std::size_t>(area * kBlinkPhases), 0);
  for (std::int64_t edge = first_edge; edge < first_edge + kBlinkPhases; ++edge) {
    frame_update_.Update(atlas_, pending_, phase_of(edge), frame_);
    std::uint32_t* phase = blink_pixels_.data() + PhaseSlot(edge) * static_cast<std::size_t>(area);
    for (int y = 0; y < rect.height; ++y) {
      for (int x = 0; x < rect.width; ++x) {
        phase[y * rect.width + x] = Rgba(frame_.At(rect.x + x, rect.y + y));
      }
    }
  }
  const double edge_ms = std::chrono::duration<double, std::milli>(BlinkEdge(1)).count();
  page_blink(blink_pixels_.data(), rect.x, rect.y, rect.width, rect.height,
             Milliseconds(blink_start_ + BlinkEdge(first_edge)), edge_ms, static_cast<int>(PhaseSlot(first_edge)));
  return true;
}

void WebPage::TakeBackBlink() {
  // The page counts the edges it drew from the first it was handed, 0 for none.
  const int drawn = page_blink_ends();
  if (drawn <= 0) return;
  const std::int64_t last_edge = BlinkEdgesBy(next_blink_ - blink_start_) + drawn - 1;
  const TimePoint moment = blink_start_ + BlinkEdge(last_edge);
  const std::optional<PixelRect> changed =
      frame_update_.Update(atlas_, pending_, BlinkPhaseAt(moment - blink_start_), frame_).Bounds();
  // The canvas shows these pixels already: the page drew them from the same phase.
  if (changed) CopyToScreen(*changed);
  next_blink_ = blink_start_ + NextBlinkEdge(moment - blink_start_);
}

bool WebPage::CopyToScreen(const PixelRect& rect) {
  bool changed = false;
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    const std::size_t line = static_cast<std::size_t>(y) * kScreenWidth;
    for (int x = rect.x; x < rect.x + rect.width; ++x) {
      const std::uint32_t pixel = Rgba(frame_.pixels[line + static_cast<std::size_t>(x)]);
      std::uint32_t& held = screen_pixels_[line + static_cast<std::size_t>(x)];
      if (held != pixel) {
        held = pixel;
        changed = true;
      }
    }
  }
  return changed;
}

void WebPage::ShowFrame(TimePoint moment) {
  const BlinkPhase phase = BlinkPhaseAt(moment - blink_start_);
  const std::optional<PixelRect> changed = frame_update_.Update(atlas_, pending_, phase, frame_).Bounds();
  if (changed && CopyToScreen(*changed)) {
    page_draw_screen(screen_pixels_.data(), changed->x, changed->y, changed->width, changed->height);
  }
  dirty_ = false;
  next_blink_ = blink_start_ + NextBlinkEdge(moment - blink_start_);
}

}  // namespace problemas

extern "C" {

// Where the page writes a key press's key and code before it calls problemas_key_down.
EMSCRIPTEN_KEEPALIVE char32_t* problemas_key_buffer() { return problemas::key_buffer.data(); }

// A press on the picture: 1 when it clicked a target.
EMSCRIPTEN_KEEPALIVE int problemas_point(double x, double y, double width, double height) {
  problemas::WebPage* page = problemas::WebPage::Current();
  return page != nullptr && page->PointAt(x, y, width, height) ? 1 : 0;
}

// For the page's tests: the keystrokes that wait unread.
EMSCRIPTEN_KEEPALIVE int problemas_keystrokes_waiting() {
  problemas::WebPage* page = problemas::WebPage::Current();
  return page != nullptr ? static_cast<int>(page->KeystrokesWaiting()) : 0;
}

// The display's refresh that the page was asked for.
// 1: the wait under way is to be planned again (the page wakes the program).
EMSCRIPTEN_KEEPALIVE int problemas_draw_frame() {
  problemas::WebPage* page = problemas::WebPage::Current();
  return page != nullptr && page->DrawFrame() ? 1 : 0;
}

// 0: the browser's key; 1: the game's; 2: the game asks for full screen; 3, 4, 5: a re-reading key (the
// screen, the board, the last utterance: problemas_reread tells it), which the game never gets.
EMSCRIPTEN_KEEPALIVE int problemas_key_down(int key_length, int code_length, int modifiers) {
  using namespace problemas;
  WebPage* page = WebPage::Current();
  if (page == nullptr) return 0;
  DomKeyPress press;
  press.key = std::u32string_view(key_buffer.data(), static_cast<std::size_t>(std::clamp(key_length, 0, kKeyLength)));
  press.code = std::u32string_view(key_buffer.data() + kKeyLength,
                                   static_cast<std::size_t>(std::clamp(code_length, 0, kKeyLength)));
  press.shift = (modifiers & kShift) != 0;
  press.ctrl = (modifiers & kCtrl) != 0;
  press.alt = (modifiers & kAlt) != 0;
  press.meta = (modifiers & kMeta) != 0;
  press.alt_graph = (modifiers & kAltGraph) != 0;
  switch (page->KeyDown(press)) {
    case DomKeyUse::kBrowsers: return 0;
    case DomKeyUse::kGame: return 1;
    case DomKeyUse::kToggleFullScreen: return 2;
    case DomKeyUse::kReadScreen: return 3;
    case DomKeyUse::kReadBoard: return 4;
    case DomKeyUse::kReadLast: return 5;
  }
  return 0;
}

}  // extern "C"
