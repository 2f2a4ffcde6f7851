#pragma once
// One key stream on a fresh headless PC: the first byte picks sound and colour, the rest are the keys.
// After every key read the screen's own invariants are checked, then the caller's.

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/headless/headless_pc.hpp"
#include "shell/pc.hpp"

namespace problemas::fuzz {

[[noreturn]] inline void Fail(const char* what) {
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

inline void Require(bool holds, const char* what) {
  if (!holds) Fail(what);
}

struct FuzzRun {
  HeadlessPc hw;
  Pc pc{hw.AsDevices()};

  FuzzRun(const std::uint8_t* data, std::size_t size) {
    if (size > 0) {
      pc.SetSoundOn(data[0] & 1);
      pc.SetColourOn(data[0] & 2);
      ++data;
      --size;
    }
    hw.keys.Type(std::string_view(reinterpret_cast<const char*>(data), size));
  }

  // Calls check before every key read; play runs until it returns or the keys run out. Returns true when
  // play returned by itself.
  template <typename Check, typename Play>
  bool Run(Check&& check, Play&& play) {
    hw.keys.before_read = [&] {
      Require(hw.screen.CursorRow() >= 0 && hw.screen.CursorRow() < TextScreen::kRows, "cursor row on screen");
      Require(hw.screen.CursorColumn() >= 0 && hw.screen.CursorColumn() < TextScreen::kColumns,
              "cursor column on screen");
      check();
    };
    try {
      play();
    } catch (const KeysExhausted&) {
      return false;
    }
    return true;
  }
};

}  // namespace problemas::fuzz
