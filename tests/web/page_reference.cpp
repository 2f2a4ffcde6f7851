// What the page test compares the browser with: the headless PC played with the same keys.
//
// Usage: page_reference picture KEYS OUT.ppm   the renderer's picture of the screen where the keys run
//                                              out; prints the cursor's row and column
//        page_reference tones KEYS             every speaker change until the keys run out, one a line:
//                                              "tone MS HZ" (HZ 0: silent), and "read MS" at each key read
// KEYS: the key bytes in hexadecimal, two digits each ("535320" is S, S, Space).

#include <cstdio>
#include <string>

#include "headless_picture.hpp"
#include "pc/pc.hpp"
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
  std::fprintf(stderr, "usage: page_reference picture KEYS OUT.ppm | tones KEYS\n");
  return 2;
}
