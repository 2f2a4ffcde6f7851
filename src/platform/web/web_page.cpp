#include "platform/web/web_page.hpp"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "platform/vga/picture_geometry.hpp"
#include "platform/web/wait_plan.hpp"

// The page's side lives in page/page.js, as Module.page.
EM_ASYNC_JS(void, page_wait, (int timer_ms), { await Module.page.wait(timer_ms); });
EM_JS(int, page_hidden, (), { return Module.page.hidden() ? 1 : 0; });
EM_JS(int, page_view_width, (), { return Module.page.viewWidth; });
EM_JS(int, page_view_height, (), { return Module.page.viewHeight; });
EM_JS(void, page_draw_screen, (const void* pixels, int x, int y, int width, int height),
      { Module.page.drawScreen(pixels, x, y, width, height); });
EM_JS(void, page_draw_view, (const void* pixels, int view_width, int view_height, int x, int y, int width, int height),
      { Module.page.drawView(pixels, view_width, view_height, x, y, width, height); });
EM_JS(void, page_read_begins, (), { Module.page.readBegins(); });
EM_JS(void, page_read_ends, (int byte), { Module.page.readEnds(byte); });
EM_JS(void, page_attach, (), { Module.page.attach(); });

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
    : atlas_(atlas),
      screen_pixels_(static_cast<std::size_t>(kScreenWidth * kScreenHeight), 0xFF000000u) {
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
  const PixelRect picture = PictureRect(static_cast<int>(std::lround(width * kSteps)),
                                        static_cast<int>(std::lround(height * kSteps)), false);
  const auto cell = CellAtPoint(picture, x * kSteps, y * kSteps);
  return cell && keys_.Click(cell->row, cell->column);
}

void WebPage::Present(const TextScreen& screen) {
  if (!dirty_ && screen.Version() == pending_.Version() && frame_update_.DrawnOnce()) return;
  pending_ = screen;
  dirty_ = true;
}

void WebPage::Flush() { Refresh(RealClock::SteadyClock::now()); }

void WebPage::Refresh(TimePoint now) {
  const bool hidden = page_hidden() != 0;
  if (hidden != hidden_) {
    hidden_ = hidden;
    if (speaker_ != nullptr) speaker_->Hold(hidden);
  }
  const int view_width = page_view_width();
  const int view_height = page_view_height();
  if (!scaler_ || scaler_->OutputWidth() != view_width || scaler_->OutputHeight() != view_height) {
    if (view_width > 0 && view_height > 0) {
      scaler_.emplace(view_width, view_height, false);
      view_pixels_.assign(static_cast<std::size_t>(view_width) * static_cast<std::size_t>(view_height), 0);
      redraw_view_ = true;
    } else {
      scaler_.reset();
    }
  }
  if (dirty_ || redraw_view_ || now >= next_blink_) ShowFrame(now);
}

WebPage::TimePoint WebPage::NextRefresh() const {
  return next_blink_;
}

void WebPage::Pass(TimePoint until, bool at_least_a_turn) {
  const auto now = RealClock::SteadyClock::now();
  WaitStep step = PlanWait(Milliseconds(now), Milliseconds(until), last_turn_ms_);
  if (step.kind == WaitStep::Kind::kDone) {
    if (!at_least_a_turn) return;
    step.kind = WaitStep::Kind::kTurn;
  }
  page_wait(step.kind == WaitStep::Kind::kTimer ? step.timer_ms : 0);
  last_turn_ms_ = Milliseconds(RealClock::SteadyClock::now());
}

std::uint8_t WebPage::ReadByte() {
  page_read_begins();
  for (;;) {
    Refresh(RealClock::SteadyClock::now());
    if (!keys_.Empty()) {
      const std::uint8_t byte = keys_.Pop();
      page_read_ends(byte);
      return byte;
    }
    // Hidden, only a key or the page shown again can end the read: no frames to draw meanwhile.
    Pass(hidden_ ? TimePoint::max() : NextRefresh(), true);
  }
}

WebPage::TimePoint::duration WebPage::SleepUntil(TimePoint due) {
  TimePoint::duration held{};
  for (;;) {
    const TimePoint now = RealClock::SteadyClock::now();
    Refresh(now);
    if (hidden_) {
      // The game stands still until the page is shown again; the browser wakes it then.
      Pass(TimePoint::max(), true);
      held += RealClock::SteadyClock::now() - now;
      continue;
    }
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

void WebPage::DrawView(const std::optional<PixelRect>& changed) {
  if (!scaler_) return;
  const int width = scaler_->OutputWidth();
  PixelRect reach;
  if (redraw_view_) {
    scaler_->DrawAll(frame_, view_pixels_.data(), width);
    reach = PixelRect{0, 0, width, scaler_->OutputHeight()};
  } else if (changed) {
    reach = scaler_->Draw(frame_, *changed, view_pixels_.data(), width);
  }
  redraw_view_ = false;
  if (reach.width <= 0 || reach.height <= 0) return;
  for (int y = reach.y; y < reach.y + reach.height; ++y) {
    std::uint32_t* line = view_pixels_.data() + static_cast<std::ptrdiff_t>(y) * width;
    for (int x = reach.x; x < reach.x + reach.width; ++x) line[x] = Rgba(line[x]);
  }
  page_draw_view(view_pixels_.data(), width, scaler_->OutputHeight(), reach.x, reach.y, reach.width, reach.height);
}

void WebPage::ShowFrame(TimePoint now) {
  const BlinkPhase phase = BlinkPhaseAt(now - blink_start_);
  const std::optional<PixelRect> changed = frame_update_.Update(atlas_, pending_, phase, frame_).Bounds();
  const bool pixels_changed = changed && CopyToScreen(*changed);
  if (pixels_changed) page_draw_screen(screen_pixels_.data(), changed->x, changed->y, changed->width, changed->height);
  DrawView(pixels_changed ? changed : std::nullopt);
  dirty_ = false;
  next_blink_ = blink_start_ + NextBlinkEdge(now - blink_start_);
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

// 0: the browser's key; 1: the game's; 2: the game asks for full screen.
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
  }
  return 0;
}

}  // extern "C"
