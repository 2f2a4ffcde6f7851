#pragma once
// Interim keyboard: the bytes of standard input as they come, no display.

#include "platform/display.hpp"
#include "platform/keyboard.hpp"

namespace problemas {

class StdinKeyboard final : public Keyboard {
 public:
  std::uint8_t ReadByte() override;
};

class NullDisplay final : public Display {
 public:
  void Present(const TextScreen&) override {}
};

}  // namespace problemas
