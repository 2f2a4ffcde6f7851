#include "platform/web/page_sound.hpp"

#include <emscripten.h>

// The page's side lives in page/page_sound.js, as Module.page's sound calls.
// The bodies are JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(void, page_sound_module, (const void* bytes, int size), { Module.page.soundModule(bytes, size); });
EM_JS(void, page_sound_tone, (int divisor, double due_ns), { Module.page.soundTone(divisor, due_ns); });
EM_JS(void, page_sound_hold, (int held, double moment_ns), { Module.page.soundHold(held !== 0, moment_ns); });
EM_JS(void, page_sound_finish, (), { Module.page.soundFinish(); });
EM_JS(void, page_sound_silence, (), { Module.page.soundSilence(); });
EM_JS(void, page_sound_told, (double clock_ms, int hz), { Module.page.soundTold(clock_ms, hz); });
// clang-format on

namespace problemas {

PageSound::PageSound() {
  const std::span<const unsigned char> wave = PageWaveModuleBytes();
  page_sound_module(wave.data(), static_cast<int>(wave.size()));
}

void PageSound::Tone(int divisor, std::int64_t due_ns) { page_sound_tone(divisor, static_cast<double>(due_ns)); }

void PageSound::Hold(bool held, std::int64_t moment_ns) {
  page_sound_hold(held ? 1 : 0, static_cast<double>(moment_ns));
}

void PageSound::Finish() { page_sound_finish(); }

void PageSound::Silence() { page_sound_silence(); }

void PageSound::Told(std::int64_t clock_ms, int hz) { page_sound_told(static_cast<double>(clock_ms), hz); }

}  // namespace problemas
