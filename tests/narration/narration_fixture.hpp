#pragma once
// A headless PC whose display and keyboard narrate, and the sink that keeps what they tell, read by read.

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pc/pc.hpp"
#include "platform/headless/headless_pc.hpp"
#include "platform/narration/narrated_devices.hpp"
#include "platform/translation.hpp"
#include "program/main_program.hpp"
#include "program/problem_table.hpp"

namespace problemas::testing {

class ToldReads final : public UtteranceSink {
 public:
  void Tell(std::span<const Utterance> utterances) override {
    reads.emplace_back(utterances.begin(), utterances.end());
  }
  std::vector<std::vector<Utterance>> reads;
};

// The whole program, its real problems and title, played with narration until the scripted keys run out.
struct NarratedRun {
  HeadlessPc hw;
  ToldReads told;
  NarratingDevices narrating{hw.display, hw.keys, told};
  Pc pc{Devices{hw.screen, narrating, hw.clock, hw.speaker, narrating}};

  const Narrator& narrator() const { return narrating.Narration(); }
};

// The run's language English for as long as it lives, the original's again after.
struct InEnglish {
  InEnglish() { EXPECT_TRUE(SetLanguage("en")); }
  ~InEnglish() { SetLanguage(kOriginalLanguage); }
  InEnglish(const InEnglish&) = delete;
  InEnglish& operator=(const InEnglish&) = delete;
};

inline std::unique_ptr<NarratedRun> PlayNarrated(std::string_view keys) {
  auto run = std::make_unique<NarratedRun>();
  run->hw.keys.Type(keys);
  MainProgram program(run->pc, StandardProblems(), nullptr);
  EXPECT_THROW(program.Run(), KeysExhausted) << keys;
  return run;
}

}  // namespace problemas::testing
