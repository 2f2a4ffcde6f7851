// What the page test compares the browser with: the headless PC played with the same keys.
//
// Usage: page_reference picture KEYS OUT.ppm   the renderer's picture of the screen where the keys run
//                                              out; prints the cursor's row and column
//        page_reference tones KEYS             every speaker change until the keys run out, one a line:
//                                              "tone MS HZ" (HZ 0: silent), and "read MS" at each key read
//        page_reference taps KEYS              the same play by taps: at each read that begins a step, the
//                                              cell of a target offered there whose keys are the longest
//                                              run of the keys still to come, "tap ROW COLUMN COUNT"
//                                              (COUNT: the key bytes it stands for), or "key HEX" for a
//                                              key no target gives
// KEYS: the key bytes in hexadecimal, two digits each ("535320" is S, S, Space).

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "headless_picture.hpp"
#include "pc/pc.hpp"
#include "platform/headless/headless_pc.hpp"
#include "platform/pointer.hpp"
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

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  std::string keys;
  if (argc > 2 && !DecodeKeys(argv[2], keys)) {
    std::fprintf(stderr, "page_reference: keys are hexadecimal byte pairs\n");
    return 2;
  }
  if (command == "picture" && argc == 4) return snapshot::WriteReferencePicture(keys, argv[3]);
  if (command == "tones" && argc == 3) return Tones(keys);
  if (command == "taps" && argc == 3) return Taps(keys);
  std::fprintf(stderr, "usage: page_reference picture KEYS OUT.ppm | tones KEYS | taps KEYS\n");
  return 2;
}
