#pragma once
// The keyboard of a terminal and the waits of the clock, one loop for both terminals: keys are read
// while the clock waits, so that none typed during a pause is lost, and every wait is where the game
// ends, for an ending signal or for a terminal that is gone (see terminal_guard.hpp). A wait sleeps until
// a key, its due moment, or what the guard's wake descriptor tells (a signal, a resize): a game waiting
// for a key does not wake at all. How the terminal's bytes are read is the terminal's own (Pump).

#include <cstdint>

#include "platform/key_stream.hpp"
#include "platform/keyboard.hpp"
#include "platform/real/real_clock.hpp"

namespace problemas {

class WaitingKeyboard : public Keyboard, public RealClock::Sleeper {
 public:
  std::uint8_t ReadByte() final;
  RealClock::SteadyClock::duration SleepUntil(RealClock::SteadyClock::time_point due) final;

 protected:
  // Reads what the terminal has, waiting at most timeout_ms for the first of it; false when nothing came.
  // The waits give it 0: they have waited already.
  virtual bool Pump(int timeout_ms) = 0;
  // The screen cannot be shown (the terminal is too small): the keys wait in the queue, and the time
  // held does not count for the clock.
  virtual bool Held() const { return false; }
  virtual RealClock::SteadyClock::duration HeldTotal() const { return {}; }

  KeyStream keys_;  // the PC's type-ahead: 15 keystrokes, the rest dropped

 private:
  // Sleeps until the terminal has something, or timeout_ms (-1: no timeout), or a wake; then reads it.
  void WaitThenPump(int timeout_ms);
};

}  // namespace problemas
