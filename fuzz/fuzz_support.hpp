#pragma once
// One key stream on a fresh headless PC: the first byte picks sound and colour, the rest are the keys.
// Before every key read the screen's own invariants are checked, then the caller's. Every run adds the
// keys it read to a tally that is printed when the fuzzer exits.

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string_view>
#include <vector>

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

// Reads what the fuzzer's input offers, zero when it has run out.
struct ByteReader {
  const std::uint8_t* data;
  std::size_t size;
  std::uint8_t Byte() {
    if (size == 0) return 0;
    --size;
    return *data++;
  }
  std::uint32_t Word() {
    return Byte() | (std::uint32_t{Byte()} << 8) | (std::uint32_t{Byte()} << 16) | (std::uint32_t{Byte()} << 24);
  }
};

// The PC's key stream and nothing else: an ordinary key's character (or ESC, Enter, Backspace, Tab), or 0
// and a scan code the PC's keyboard has (the keys of its own, Shift and Alt with them, the Alt chords).
// With control keys, also Ctrl with a letter (1..31) and Ctrl+2 (0 and 3), which a terminal passes on as
// the PC gave them.
inline void RequirePcKeyStream(const std::vector<std::uint8_t>& keys, bool with_control_keys = false) {
  const auto known_scan_code = [&](std::uint8_t code) {
    const bool alt_chord = (code >= 16 && code <= 25) || (code >= 30 && code <= 38) || (code >= 44 && code <= 50) ||
                           (code >= 104 && code <= 113) || (code >= 120 && code <= 131) || code == 139 || code == 140;
    if (with_control_keys && code == 3) return true;
    return alt_chord || code == 15 || (code >= 59 && code <= 68) || code == 71 || code == 72 || code == 73 ||
           code == 75 || code == 77 || (code >= 79 && code <= 93) || (code >= 133 && code <= 136);
  };
  const auto ordinary_key = [&](std::uint8_t byte) {
    return byte == 8 || byte == 9 || byte == 13 || byte == 27 || byte >= 32 || (with_control_keys && byte > 0);
  };
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == 0) {
      Require(i + 1 < keys.size(), "an extended key has its scan code");
      Require(known_scan_code(keys[++i]), "an extended key's scan code is one the PC has");
    } else {
      Require(ordinary_key(keys[i]), "an ordinary key is a character, ESC, Enter, Backspace or Tab");
    }
  }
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
    std::fprintf(stderr,
                 "fuzz tally: %" PRIu64 " runs, %" PRIu64 " keys executed, %" PRIu64 " runs played to the end\n", runs_,
                 keys_, ended_);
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
