#pragma once
// Ctrl+C, SIGTERM and SIGHUP end the game, but never in the middle of a drawing: their handler only notes
// the signal, the device that waits sees it and throws, and the program ends by that same signal once the
// screen and the speaker are put back, so that whoever waits for the process knows it was interrupted.

#include <array>
#include <csignal>

namespace problemas {

inline constexpr std::array kEndingSignals = {SIGINT, SIGTERM, SIGHUP};

// Thrown by a device's wait or key read once an ending signal has arrived.
struct EndingSignalArrived {
  int signal_number;
};

// From now on an ending signal is noted instead of ending the process; Release puts back what was there.
// A signal ignored before (`nohup`, a job a script started with `&`) stays ignored. Catchers nest:
// the inner one puts back the outer one's handler.
class EndingSignalCatcher {
 public:
  EndingSignalCatcher();
  ~EndingSignalCatcher() { Release(); }
  EndingSignalCatcher(const EndingSignalCatcher&) = delete;
  EndingSignalCatcher& operator=(const EndingSignalCatcher&) = delete;
  void Release();

 private:
  std::array<struct sigaction, kEndingSignals.size()> previous_{};
  bool catching_ = false;
};

// From now on a noted ending signal also writes a byte to `descriptor` (a pipe that a wait polls), so that
// a wait with no timeout wakes for it; -1 for none.
void WakeOnEndingSignal(int descriptor);

// The ending signal noted so far, 0 if none.
int PendingEndingSignal();
// Throws EndingSignalArrived if an ending signal has been noted.
void ThrowIfEndingSignal();

// Ends the process by the signal's default action, as if it had never been caught (the shell then shows
// 128 + the number). Only async-signal-safe calls, so a crash handler may end this way too.
[[noreturn]] void EndBySignal(int signal_number);

}  // namespace problemas
