// Judges the end of a capture of the sound library's disk driver (32-bit float samples at 48 kHz): its
// last sound must last MS milliseconds at HZ hertz, whole. The real-terminal and real-window tests use it
// on the game's own capture.
//
// Usage: audio_last_sound CAPTURE MS HZ     prints what the last sound is; exit 0 when it is the one asked

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "audio/tone_analysis.hpp"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: audio_last_sound CAPTURE MS HZ\n");
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<float> samples(bytes.size() / sizeof(float));
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
  const double ms = std::atof(argv[2]);
  const double hz = std::atof(argv[3]);
  const auto last = problemas::testing::LastSound(samples);
  if (!last) {
    std::printf("nothing sounds in %zu samples\n", samples.size());
    return 1;
  }
  const double length_ms = 1000.0 * static_cast<double>(last->length) / problemas::testing::kRate;
  const std::size_t after = samples.size() - last->start - last->length;
  std::printf("the last sound: %.2f ms at %.2f Hz, then %zu samples of silence\n", length_ms, last->hz, after);
  // To a sample's width, and to the pitch a period of the timer's divisor gives.
  const bool whole = std::abs(length_ms - ms) <= 1000.0 / problemas::testing::kRate;
  const bool pitch = std::abs(last->hz - hz) <= hz / 100.0;
  return whole && pitch ? 0 : 1;
}
