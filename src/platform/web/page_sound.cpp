#include "platform/web/page_sound.hpp"

#include <emscripten.h>

// The page's side lives in page/page.js, as Module.page.
EM_JS(int, page_sound_rate, (), { return Module.page.soundRate(); });
EM_JS(double, page_sound_frame_at, (double moment_ms), { return Module.page.soundFrameAt(moment_ms); });
EM_JS(void, page_sound_play, (double first, const float* samples, int count),
      { Module.page.soundPlay(first, samples, count); });
EM_JS(void, page_sound_told, (double clock_ms, int hz), { Module.page.soundTold(clock_ms, hz); });

namespace problemas {

int PageSound::Rate() const { return page_sound_rate(); }

double PageSound::FrameAt(double moment_ms) { return page_sound_frame_at(moment_ms); }

void PageSound::Play(std::int64_t first, std::span<const float> samples) {
  page_sound_play(static_cast<double>(first), samples.data(), static_cast<int>(samples.size()));
}

void PageSound::Told(std::int64_t clock_ms, int hz) { page_sound_told(static_cast<double>(clock_ms), hz); }

}  // namespace problemas
