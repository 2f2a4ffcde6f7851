#pragma once
// One key stream on a fresh headless PC: the first byte picks sound and colour, the rest are the keys.
// Before every key read the screen's own invariants are checked, then the caller's. Every run adds the
// keys it read to a tally that is printed when the fuzzer exits.

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "pc/pc.hpp"
#include "platform/headless/headless_pc.hpp"

namespace problemas::fuzz {

[[noreturn]] inline void Fail(const char* what) {
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

inline void Require(bool holds, const char* what) {
  if (!holds) Fail(what);
}

// Runs and keys over the whole fuzzing session. libFuzzer ends with exit(), which destroys this and so
// prints the figures; a crash prints nothing, and needs nothing.
class KeyTally {
 public:
  void Add(std::uint64_t keys, bool ended) {
    keys_ += keys;
    ++runs_;
    ended_ += ended;
  }
  ~KeyTally() {
    std::fprintf(stderr, "fuzz tally: %" PRIu64 " runs, %" PRIu64 " keys executed, %" PRIu64
                 " runs played to the end\n", runs_, keys_, ended_);
  }

 private:
  std::uint64_t runs_ = 0;
  std::uint64_t keys_ = 0;
  std::uint64_t ended_ = 0;  // the driver (or the program) returned by itself
};

inline KeyTally& Tally() {
  static KeyTally tally;
  return tally;
}

struct FuzzRun {
  HeadlessPc hw;
  Pc pc{hw.AsDevices()};
  bool ended = false;

  FuzzRun(const std::uint8_t* data, std::size_t size) {
    Tally();  // constructed before anything else that exit() destroys, so it prints last
    if (size > 0) {
      pc.SetSoundOn(data[0] & 1);
      pc.SetColourOn(data[0] & 2);
      ++data;
      --size;
    }
    hw.keys.Type(std::string_view(reinterpret_cast<const char*>(data), size));
  }
  ~FuzzRun() { Tally().Add(hw.keys.BytesRead(), ended); }
  FuzzRun(const FuzzRun&) = delete;
  FuzzRun& operator=(const FuzzRun&) = delete;

  void CheckScreen() const {
    Require(hw.screen.CursorRow() >= 0 && hw.screen.CursorRow() < TextScreen::kRows, "cursor row on screen");
    Require(hw.screen.CursorColumn() >= 0 && hw.screen.CursorColumn() < TextScreen::kColumns,
            "cursor column on screen");
    // A move off the screen is ignored, so whatever was to be drawn there would land on the wrong cells.
    Require(hw.screen.OffScreenMoves() == 0, "no cursor move aimed off the screen");
  }

  // Calls check before every key read; play runs until it returns or the keys run out. Returns true when
  // play returned by itself. The screen is checked once more after play returns.
  template <typename Check, typename Play>
  bool Run(Check&& check, Play&& play) {
    hw.keys.before_read = [&] {
      CheckScreen();
      check();
    };
    try {
      play();
    } catch (const KeysExhausted&) {
      return false;
    }
    CheckScreen();
    ended = true;
    return true;
  }
};

}  // namespace problemas::fuzz
