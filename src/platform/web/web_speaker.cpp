#include "platform/web/web_speaker.hpp"

#include <algorithm>
#include <cmath>

namespace problemas {

namespace {

double Milliseconds(RealClock::SteadyClock::time_point moment) {
  return std::chrono::duration<double, std::milli>(moment.time_since_epoch()).count();
}

// Behind the output by more than this (a page the browser had put to sleep) the wave starts afresh
// instead of rendering its way through the lost time.
constexpr int kLongestCatchUpMs = 2000;

}  // namespace

double WebSpeaker::FrameAt(TimePoint moment) const { return output_.FrameAt(Milliseconds(moment)); }

void WebSpeaker::Push(const ToneEvent& event) {
  if (!synth_) return;
  ToneEvent pushed = event;
  if (!pushed.immediate) pushed.sample -= synth_origin_;
  synth_->Schedule(pushed);
}

void WebSpeaker::Sound(int hz) {
  output_.Told(clock_.Now(), hz);
  changed_ = true;
  if (stopped_) return;
  const TimePoint due = clock_.Due();
  if (synth_ && divisor_ == 0 && !held_) {
    schedule_.StartFromSilence(due, FrameAt(std::max(due, RealClock::SteadyClock::now())));
  }
  divisor_ = TimerDivisor(hz);
  if (synth_ && !held_) Push(ToneEvent{schedule_.Take(due), divisor_});
}

void WebSpeaker::NoSound() {
  output_.Told(clock_.Now(), 0);
  changed_ = true;
  if (divisor_ == 0) return;
  divisor_ = 0;
  if (synth_ && !held_) Push(ToneEvent{schedule_.Take(clock_.Due()), 0});
}

void WebSpeaker::Hold(bool held) {
  if (held == held_) return;
  held_ = held;
  if (held) {
    Push(ToneEvent{0, 0, true});
    schedule_.Forget();
    return;
  }
  if (!synth_) return;
  const TimePoint now = RealClock::SteadyClock::now();
  // The output stood still too: its frames are counted again from where they are.
  synth_.reset();
  Start(now);
}

void WebSpeaker::Stop() {
  if (stopped_) return;
  stopped_ = true;
  Push(ToneEvent{0, 0, true});
  divisor_ = 0;
  if (synth_) Pump(RealClock::SteadyClock::now());
}

void WebSpeaker::Start(TimePoint now) {
  rate_ = output_.Rate();
  synth_ = std::make_unique<SquareSynth>(rate_);
  synth_origin_ = std::llround(FrameAt(now));
  schedule_ = ToneSchedule(rate_, kLatencyMs, kDriftToleranceMs);
  if (divisor_ != 0 && !held_ && !stopped_) {
    schedule_.Anchor(now, FrameAt(now));
    Push(ToneEvent{schedule_.Take(now), divisor_});
  }
}

void WebSpeaker::Pump(TimePoint now) {
  last_pump_ = now;
  if (changed_) last_change_ = now;
  changed_ = false;
  if (!synth_) {
    if (output_.Rate() <= 0 || held_ || stopped_) return;
    Start(now);
  }
  const double present = FrameAt(now);
  const auto rendered = [&] { return synth_origin_ + synth_->NextSample(); };
  if (present - static_cast<double>(rendered()) > rate_ * static_cast<double>(kLongestCatchUpMs) / 1000.0) {
    synth_.reset();
    Start(now);
  }
  // Frames the output has already passed are rendered all the same (the wave's phase goes on) but not sent.
  while (static_cast<double>(rendered()) < present) {
    block_.resize(static_cast<std::size_t>(
        std::min<double>(static_cast<double>(rate_) / 10.0, std::ceil(present - static_cast<double>(rendered())))));
    synth_->Render(block_);
  }
  const auto until = static_cast<std::int64_t>(std::ceil(present + rate_ * kAheadMs / 1000.0));
  const std::int64_t first = rendered();
  if (until <= first) return;
  block_.resize(static_cast<std::size_t>(until - first));
  synth_->Render(block_);
  output_.Play(first, block_);
}

WebSpeaker::TimePoint WebSpeaker::NextPump() const {
  // Until the output runs there is nothing to render; the page wakes the program when it starts.
  if (!synth_) return output_.Rate() > 0 && !held_ && !stopped_ ? last_pump_ : TimePoint::max();
  if (changed_) return last_pump_;
  const bool quiet = divisor_ == 0 && last_pump_ - last_change_ > std::chrono::milliseconds(kQuietAfterMs);
  return last_pump_ + std::chrono::milliseconds(quiet ? kQuietPumpMs : kPumpMs);
}

}  // namespace problemas
