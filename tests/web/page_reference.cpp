// What the page test compares the browser with: the headless PC played with the same keys.
//
// Usage: page_reference picture KEYS OUT.ppm [LANGUAGE]   the renderer's picture of the screen where the
//                                              keys run out, the game played in LANGUAGE (?lang='s, else
//                                              Portuguese); prints the cursor's row and column
//        page_reference tones KEYS             every speaker change until the keys run out, one a line:
//                                              "tone MS HZ" (HZ 0: silent), and "read MS" at each key read
//        page_reference taps KEYS              the same play by taps: at each read that begins a step, the
//                                              cell of a target offered there whose keys are the longest
//                                              run of the keys still to come, "tap ROW COLUMN COUNT"
//                                              (COUNT: the key bytes it stands for), or "key HEX" for a
//                                              key no target gives
//        page_reference wave KEYS READ OUT.f32    the speaker's wave (48 kHz, 32-bit floats) of the changes
//                                              made after the READ-th key read (0: the first) was
//                                              answered, until the next read, from 4 ms before the first
//                                              of them to 50 ms after the last; prints "change SAMPLE HZ"
//                                              for each
//        page_reference narration KEYS         what the page's narration holds when the keys run out, as the
//                                              program hands it to the page's script (one JSON line): the
//                                              utterances told since the last key was taken (the last
//                                              read's that told anything, after the title's announcement
//                                              where the key started the title), the mirror's rows and
//                                              the board's cells' names
// KEYS: the key bytes in hexadecimal, two digits each ("535320" is S, S, Space).

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "headless_picture.hpp"
#include "pc/pc.hpp"
#include "platform/headless/headless_pc.hpp"
#include "platform/narration/narrated_devices.hpp"
#include "platform/pointer.hpp"
#include "platform/wave/square_synth.hpp"
#include "platform/web/page_narration_text.hpp"
#include "program/main_program.hpp"

namespace {

namespace snapshot = problemas::snapshot;

bool DecodeKeys(const std::string& hex, std::string& keys) {
  if (hex.size() % 2 != 0) return false;
  for (std::size_t at = 0; at < hex.size(); at += 2) {
    const std::string pair = hex.substr(at, 2);
    if (pair.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
    keys.push_back(static_cast<char>(std::stoi(pair, nullptr, 16)));
  }
  return true;
}

int Tones(const std::string& keys) {
  problemas::HeadlessPc hw;
  for (const char key : keys) hw.keys.Key(static_cast<std::uint8_t>(key));
  std::size_t printed = 0;
  const auto print_new_events = [&] {
    const auto& events = hw.speaker.Events();
    for (; printed < events.size(); ++printed) {
      std::printf("tone %lld %d\n", static_cast<long long>(events[printed].time_ms), events[printed].hz);
    }
  };
  hw.keys.before_read = [&] {
    print_new_events();
    std::printf("read %lld\n", static_cast<long long>(hw.clock.Now()));
  };
  problemas::Pc pc(hw.AsDevices());
  problemas::MainProgram program(pc);
  try {
    program.Run();
  } catch (const problemas::KeysExhausted&) {
  }
  print_new_events();
  return 0;
}

// A cell where a click gives the target's own keys (an earlier target may cover part of its area).
bool CellOfTarget(const std::vector<problemas::PointerTarget>& targets, const problemas::PointerTarget& target,
                  int& row, int& column) {
  const problemas::CellArea& area = target.area;
  const int middle_row = (area.top_row + area.bottom_row) / 2;
  const int middle_column = (area.left_column + area.right_column) / 2;
  if (problemas::KeysForClick(targets, middle_row, middle_column) == target.keys) {
    row = middle_row;
    column = middle_column;
    return true;
  }
  for (row = area.top_row; row <= area.bottom_row; ++row) {
    for (column = area.left_column; column <= area.right_column; ++column) {
      if (problemas::KeysForClick(targets, row, column) == target.keys) return true;
    }
  }
  return false;
}

int Taps(const std::string& keys) {
  problemas::HeadlessPc hw;
  for (const char key : keys) hw.keys.Key(static_cast<std::uint8_t>(key));
  std::size_t planned = 0;  // the keys the steps printed so far stand for
  hw.keys.before_read = [&] {
    const std::size_t at = hw.keys.BytesRead();
    if (at < planned || at >= keys.size()) return;
    const std::string_view rest = std::string_view(keys).substr(at);
    const auto& targets = hw.keys.OfferedTargets();
    int best_row = -1;
    int best_column = -1;
    std::size_t best = 0;
    for (const problemas::PointerTarget& target : targets) {
      if (target.keys.size() <= best || !rest.starts_with(target.keys)) continue;
      int row = 0;
      int column = 0;
      if (!CellOfTarget(targets, target, row, column)) continue;
      best = target.keys.size();
      best_row = row;
      best_column = column;
    }
    if (best > 0) {
      std::printf("tap %d %d %zu\n", best_row, best_column, best);
      planned = at + best;
    } else {
      // An extended key is one press: its 0 and its scan code.
      const std::size_t length = rest[0] == '\0' && rest.size() > 1 ? 2 : 1;
      std::printf("key");
      for (std::size_t i = 0; i < length; ++i) std::printf(" %02x", static_cast<unsigned char>(rest[i]));
      std::printf("\n");
      planned = at + length;
    }
  };
  problemas::Pc pc(hw.AsDevices());
  problemas::MainProgram program(pc);
  try {
    program.Run();
  } catch (const problemas::KeysExhausted&) {
  }
  return 0;
}

int Wave(const std::string& keys, int read, const std::string& out_path) {
  problemas::HeadlessPc hw;
  for (const char key : keys) hw.keys.Key(static_cast<std::uint8_t>(key));
  std::vector<std::size_t> changes_at_read;
  hw.keys.before_read = [&] { changes_at_read.push_back(hw.speaker.Events().size()); };
  problemas::Pc pc(hw.AsDevices());
  problemas::MainProgram program(pc);
  try {
    program.Run();
  } catch (const problemas::KeysExhausted&) {
  }
  const auto& events = hw.speaker.Events();
  changes_at_read.push_back(events.size());
  if (read < 0 || static_cast<std::size_t>(read) + 1 >= changes_at_read.size()) {
    std::fprintf(stderr, "page_reference: the keys make no read %d\n", read);
    return 2;
  }
  const auto at_read = [&](int n) { return events.data() + changes_at_read[static_cast<std::size_t>(n)]; };
  const std::span<const problemas::SpeakerEvent> segment(at_read(read), at_read(read + 1));
  if (segment.empty()) {
    std::fprintf(stderr, "page_reference: no speaker change after read %d\n", read);
    return 2;
  }
  constexpr std::int64_t kSamplesPerMs = 48;
  constexpr std::int64_t kLeadMs = 4;
  constexpr std::int64_t kTailMs = 50;
  const std::int64_t start_ms = segment.front().time_ms - kLeadMs;
  std::vector<problemas::ToneEvent> tone_events;
  for (const problemas::SpeakerEvent& change : segment) {
    const int divisor = change.hz > 0 ? problemas::TimerDivisor(change.hz) : 0;
    tone_events.push_back({(change.time_ms - start_ms) * kSamplesPerMs, divisor});
  }
  const std::int64_t length = (segment.back().time_ms - start_ms + kTailMs) * kSamplesPerMs;
  const std::vector<float> wave = problemas::RenderTone(tone_events, length, kSamplesPerMs * 1000);
  std::ofstream out(out_path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(wave.data()), static_cast<std::streamsize>(wave.size() * sizeof(float)));
  if (!out) {
    std::fprintf(stderr, "page_reference: cannot write %s\n", out_path.c_str());
    return 1;
  }
  for (const problemas::SpeakerEvent& change : segment) {
    std::printf("change %lld %d\n", static_cast<long long>((change.time_ms - start_ms) * kSamplesPerMs), change.hz);
  }
  return 0;
}

// Keeps what was told since the last key was taken, as the page's log receives it.
class ToldSinceKey final : public problemas::UtteranceSink {
 public:
  explicit ToldSinceKey(const problemas::ScriptedKeyboard& keys) : keys_(keys) {}
  void Tell(std::span<const problemas::Utterance> utterances) override {
    if (keys_.BytesRead() != keys_at_last_tell_) told.clear();
    keys_at_last_tell_ = keys_.BytesRead();
    told.insert(told.end(), utterances.begin(), utterances.end());
  }
  std::vector<problemas::Utterance> told;

 private:
  const problemas::ScriptedKeyboard& keys_;
  std::uint64_t keys_at_last_tell_ = 0;
};

int Narration(const std::string& keys) {
  problemas::HeadlessPc hw;
  for (const char key : keys) hw.keys.Key(static_cast<std::uint8_t>(key));
  ToldSinceKey sink(hw.keys);
  problemas::NarratingDevices narrating(hw.display, hw.keys, sink);
  problemas::Pc pc(problemas::Devices{hw.screen, narrating, hw.clock, hw.speaker, narrating});
  problemas::MainProgram program(pc);
  try {
    program.Run();
  } catch (const problemas::KeysExhausted&) {
  }
  std::printf("%s\n", problemas::NarrationJson(sink.told, narrating.Narration()).c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  std::string keys;
  if (argc > 2 && !DecodeKeys(argv[2], keys)) {
    std::fprintf(stderr, "page_reference: keys are hexadecimal byte pairs\n");
    return 2;
  }
  if (command == "picture" && argc == 4) return snapshot::WriteReferencePicture(keys, argv[3]);
  if (command == "picture" && argc == 5) return snapshot::WriteReferencePicture(keys, argv[3], argv[4]);
  if (command == "tones" && argc == 3) return Tones(keys);
  if (command == "taps" && argc == 3) return Taps(keys);
  if (command == "narration" && argc == 3) return Narration(keys);
  if (command == "wave" && argc == 5) return Wave(keys, std::atoi(argv[3]), argv[4]);
  std::fprintf(stderr,
               "usage: page_reference picture KEYS OUT.ppm [LANGUAGE] | tones KEYS | taps KEYS | narration KEYS | wave "
               "KEYS READ "
               "OUT.f32\n");
  return 2;
}
