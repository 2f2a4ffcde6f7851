#pragma once
// The parts of one PC, as the services above the platform receive them.

#include "platform/clock.hpp"
#include "platform/display.hpp"
#include "platform/keyboard.hpp"
#include "platform/speaker.hpp"
#include "platform/text_screen.hpp"

namespace problemas {

struct Devices {
  TextScreen& screen;
  Keyboard& keyboard;
  Clock& clock;
  Speaker& speaker;
  Display& display;
};

}  // namespace problemas
