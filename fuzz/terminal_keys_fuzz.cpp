// Random input from the terminal library (characters of any value, escape sequences and mouse reports
// whole or broken off, key codes known and unknown, the ends of what was waiting) through the terminal's
// key translation into the PC's 15-keystroke buffer, read at random moments, with click targets offered:
// nothing crashes, the buffer never holds more than 15 keystrokes but for one click's keys typed into it
// empty, and what is read is the PC's key bytes (Ctrl with a letter as well) and nothing else.

#include <curses.h>

#include <string>
#include <vector>

#include "fuzz_support.hpp"
#include "platform/terminal/terminal_keys.hpp"

namespace {

using problemas::fuzz::Require;

// Targets over the whole screen, of one key to one more than the buffer holds.
constexpr std::size_t kLongestTarget = 16;
const std::vector<problemas::PointerTarget>& Targets() {
  static const std::vector<problemas::PointerTarget> targets = [] {
    std::vector<problemas::PointerTarget> made;
    std::string keys;
    for (int row = 0; row < 25; ++row) {
      // Keystroke by keystroke, up to one more than fits, which a click still types whole.
      if (row < static_cast<int>(kLongestTarget))
        keys += row % 2 == 0 ? std::string{'\0', '\x4d'} : std::string(1, static_cast<char>('a' + row));
      made.push_back({problemas::CellArea{row, 0, row, 79}, keys});
    }
    return made;
  }();
  return targets;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  problemas::fuzz::Tally();
  problemas::KeyStream keys;
  keys.OfferTargets(Targets());
  problemas::TerminalKeys decoder(keys);
  std::vector<std::uint8_t> read;
  problemas::fuzz::ByteReader input{data, size};
  while (input.size > 0) {
    const std::size_t before = keys.Keystrokes();
    const std::uint8_t kind = input.Byte();
    switch (kind % 8) {
      case 0:
      case 1:
      case 2: decoder.Character(input.Byte()); break;
      case 3: decoder.Character(static_cast<char32_t>(input.Word() % 0x110000)); break;
      case 4: {
        // A mouse report, its numbers of any size, perhaps broken off.
        const std::string report = "\x1b[<" + std::to_string(input.Byte() % 96) + ";" +
                                   std::to_string(input.Word() % 200) + ";" + std::to_string(input.Byte()) +
                                   ((kind & 0x10) ? "M" : "m");
        const std::size_t length = (kind & 0x20) ? input.Byte() % (report.size() + 1) : report.size();
        for (std::size_t i = 0; i < length; ++i) decoder.Character(static_cast<unsigned char>(report[i]));
        break;
      }
      case 5: decoder.KeyCode(static_cast<int>(input.Word() % (KEY_MAX + 64))); break;
      case 6:
        decoder.InputDrained();
        decoder.SetScreenOrigin(input.Byte() % 8, input.Byte() % 8);
        break;
      default:
        // The program reads some of what waits.
        for (int n = input.Byte() % 8; n > 0 && !keys.Empty(); --n) read.push_back(keys.Pop());
        break;
    }
    // Past 15 only by a click typed into the empty buffer, and from there only down.
    const std::size_t after = keys.Keystrokes();
    Require(after <= problemas::KeyStream::kPcCapacity || after <= before || (before == 0 && after <= kLongestTarget),
            "at most 15 keystrokes wait unread, but for one click's");
  }
  decoder.InputDrained();
  for (const std::uint8_t byte : keys.PopAll()) read.push_back(byte);
  problemas::fuzz::RequirePcKeyStream(read, true);
  problemas::fuzz::Tally().Add(read.size(), true);
  return 0;
}
