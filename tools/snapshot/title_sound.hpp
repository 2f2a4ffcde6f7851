#pragma once
// The speaker's changes as a sound file a browser plays, rendered by the speaker's own square wave.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/headless/headless_pc.hpp"
#include "platform/wave/square_synth.hpp"

namespace problemas::snapshot {

inline constexpr int kSoundRate = 48000;
inline constexpr int kSamplesPerMs = kSoundRate / 1000;

// The speaker's changes from start_ms on, with the sound already playing then (0: silent), as the
// square-wave renderer's events at kSoundRate: each exactly at its millisecond of the program's clock,
// counted from start_ms, and `lead` samples further on.
std::vector<ToneEvent> ToneEventsFrom(std::span<const SpeakerEvent> changes, std::int64_t start_ms, int hz_at_start,
                                      std::int64_t lead = 0);

// The sound from start_ms on, sample_count samples: sample 0 is start_ms, so a tone sounding from start_ms
// rises on sample 0 and every later change falls on its millisecond. (The renderer draws an edge whole only
// from half its width into its output, and would move an earlier one: it renders from that far ahead of
// start_ms, and the lead is left out.)
std::vector<float> SoundFrom(std::span<const SpeakerEvent> changes, std::int64_t start_ms, int hz_at_start,
                             std::int64_t sample_count);

// The renderer's samples as the file stores them: 16 bits, rounded.
std::vector<std::int16_t> Quantised(std::span<const float> samples);

// Writes the samples (kSoundRate, mono) as path_stem.flac, or as path_stem.wav when this libsndfile cannot
// write FLAC, and returns the file's path; nullopt, with the reason, on failure.
std::optional<std::string> WriteSound(std::span<const std::int16_t> samples, const std::string& path_stem,
                                      std::string& error);

}  // namespace problemas::snapshot
