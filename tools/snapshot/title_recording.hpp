#pragma once
// The title sequence as the headless PC plays it: the screen at every 20 ms of the program's clock and
// every change of the speaker, from the title's first clear to its finished screen, which then stands for
// three seconds before the sequence would start again.

#include <cstdint>
#include <vector>

#include "platform/headless/headless_pc.hpp"
#include "platform/text_screen.hpp"

namespace problemas::snapshot {

// 50 pictures a second: what a GIF can time exactly (its delays are in hundredths).
inline constexpr int kSampleMs = 20;
// How long the finished screen stands before the sequence starts again.
inline constexpr int kHoldMs = 3000;

struct TitleRecording {
  // The program's clock when the title began; the opening page's two answers took the time before it.
  std::int64_t start_ms = 0;
  // The program's clock when the title reached its key wait with the screen finished.
  std::int64_t finished_ms = 0;
  // The screen as it stands at start_ms + k * kSampleMs, for every k up to the end of the hold: the
  // finished screen from finished_ms on.
  std::vector<TextScreen> screens;
  // Every change of the speaker from start_ms to the key wait, on the program's clock.
  std::vector<SpeakerEvent> speaker;
  // The tone already sounding at start_ms (0: silent).
  int hz_at_start = 0;

  std::int64_t LengthMs() const { return static_cast<std::int64_t>(screens.size()) * kSampleMs; }
  // The program's clock at screens[index].
  std::int64_t TimeOf(std::size_t index) const { return start_ms + static_cast<std::int64_t>(index) * kSampleMs; }
};

// Plays the program from its opening page (sound and colour on) through the title, sampling as it goes.
TitleRecording RecordTitle();

}  // namespace problemas::snapshot
