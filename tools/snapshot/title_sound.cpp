/*
 * Turns speaker changes timed in milliseconds into a mono 16-bit sound file. SoundFrom has
 * ToneEventsFrom place the changes on the sample grid, then renders them; Quantised makes integers
 * of the result and WriteSound stores those. The steps share no state, so the caller hands each
 * result to the next.
 */
#include "title_sound.hpp"

#include <sndfile.h>

#include <algorithm>
#include <cmath>

namespace problemas::snapshot {

std::vector<ToneEvent> ToneEventsFrom(std::span<const SpeakerEvent> changes, std::int64_t start_ms, int hz_at_start,
                                      std::int64_t lead) {
  std::vector<ToneEvent> events;
  // Goes in first, so a change at start_ms itself follows it on the same sample.
  if (hz_at_start > 0) events.push_back(ToneEvent{lead, TimerDivisor(hz_at_start)});
  for (const SpeakerEvent& change : changes) {
    if (change.time_ms < start_ms) continue;
    // With lead 0, a change 20 ms after start_ms lands on sample 20 * 48 = 960.
    const std::int64_t sample = lead + (change.time_ms - start_ms) * kSamplesPerMs;
    // Silence is divisor 0, and TimerDivisor is not called for it.
    events.push_back(ToneEvent{sample, change.hz > 0 ? TimerDivisor(change.hz) : 0});
  }
  return events;
}

std::vector<float> SoundFrom(std::span<const SpeakerEvent> changes, std::int64_t start_ms, int hz_at_start,
                             std::int64_t sample_count) {
  constexpr std::int64_t kLead = SquareSynth::kHalfWidth;
  std::vector<float> samples =
      RenderTone(ToneEventsFrom(changes, start_ms, hz_at_start, kLead), kLead + sample_count, kSoundRate);
  samples.erase(samples.begin(), samples.begin() + kLead);
  return samples;
}

std::vector<std::int16_t> Quantised(std::span<const float> samples) {
  std::vector<std::int16_t> out(samples.size());
  std::transform(samples.begin(), samples.end(), out.begin(), [](float sample) {
    // Clamped before the narrowing cast: 1.2 rounds to 39320, which 16 bits cannot hold, and
    // becomes 32767.
    return static_cast<std::int16_t>(std::clamp(std::lround(sample * 32767.0), -32767L, 32767L));
  });
  return out;
}

std::optional<std::string> WriteSound(std::span<const std::int16_t> samples, const std::string& path_stem,
                                      std::string& error) {
  SF_INFO info{};
  info.samplerate = kSoundRate;
  info.channels = 1;
  info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
  std::string path = path_stem + ".flac";
  // The extension has to change together with the format.
  if (sf_format_check(&info) == 0) {
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    path = path_stem + ".wav";
  }
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (file == nullptr) {
    error = "cannot write " + path + ": " + sf_strerror(nullptr);
    return std::nullopt;
  }
  // The smallest FLAC: it is lossless at every level, only the encoding effort differs.
  double level = 1.0;
  sf_command(file, SFC_SET_COMPRESSION_LEVEL, &level, sizeof level);
  const auto count = static_cast<sf_count_t>(samples.size());
  const bool written = sf_write_short(file, samples.data(), count) == count;
  // The message is read before sf_close, which frees the handle.
  if (!written) error = "cannot write " + path + ": " + sf_strerror(file);
  // Closes after a failed write too, keeping that first error.
  if (sf_close(file) != 0 && written) {
    error = "cannot finish " + path;
    return std::nullopt;
  }
  if (!written) return std::nullopt;
  return path;
}

}  // namespace problemas::snapshot
