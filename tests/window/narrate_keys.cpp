// The narration the headless PC gives for a run of typed keys, utterance by utterance, for a front end's
// test to hold what it delivered against: each utterance as "!" (a verdict) or "-", a space, its text,
// then a line of its own holding only ".". Plays the whole program until the keys run out.
// Usage: narrate_keys KEYS
#include <cstdio>
#include <span>
#include <string>

#include "pc/pc.hpp"
#include "platform/headless/headless_pc.hpp"
#include "platform/narration/narrated_devices.hpp"
#include "program/main_program.hpp"
#include "program/problem_table.hpp"

namespace {

class PrintedReads final : public problemas::UtteranceSink {
 public:
  void Tell(std::span<const problemas::Utterance> utterances) override {
    for (const problemas::Utterance& utterance : utterances) {
      std::printf("%s %s\n.\n", utterance.verdict ? "!" : "-", utterance.text.c_str());
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: narrate_keys KEYS\n", stderr);
    return 2;
  }
  problemas::HeadlessPc hw;
  PrintedReads printed;
  problemas::NarratingDevices narrating(hw.display, hw.keys, printed);
  problemas::Pc pc(problemas::Devices{hw.screen, narrating, hw.clock, hw.speaker, narrating});
  hw.keys.Type(argv[1]);
  problemas::MainProgram program(pc, problemas::StandardProblems(), nullptr);
  try {
    program.Run();
  } catch (const problemas::KeysExhausted&) {
    return 0;
  }
  return 0;
}
