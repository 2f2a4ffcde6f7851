#pragma once
// How the page lets time pass until a moment. The page has one thread, shared with the browser: a wait
// has to give the browser its turn (to show frames, take keys), and the browser's timers are coarse (a
// chain of timers is held to 4 ms each, and a timer comes a little late). The clock's schedule makes up
// for lateness as long as a wait never adds more than it was asked, so: a timer for the whole
// milliseconds left, a bare turn of the event loop for the rest, and no turn at all for a wait that is
// already late, unless the browser has not had one for too long.

namespace problemas {

struct WaitStep {
  enum class Kind {
    kDone,   // the moment has come: go on without giving the browser a turn
    kTurn,   // one turn of the browser's event loop, no timer
    kTimer,  // a timer of timer_ms whole milliseconds
  };
  Kind kind = Kind::kDone;
  int timer_ms = 0;
  friend bool operator==(const WaitStep&, const WaitStep&) = default;
};

// The longest the program runs on without giving the browser a turn: about a display refresh.
inline constexpr double kLongestRunMs = 12.0;

// The longest timer asked for at once: a wait for something the browser announces (a key, the page
// shown again) looks again after it.
inline constexpr int kLongestTimerMs = 1000;

// The next step towards `until_ms`, at now_ms, when the browser last had a turn at last_turn_ms (all on
// the page's millisecond clock, performance.now()).
WaitStep PlanWait(double now_ms, double until_ms, double last_turn_ms);

}  // namespace problemas
