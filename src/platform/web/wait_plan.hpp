#pragma once
// How the page lets time pass until a moment. The page has one thread, shared with the browser: a wait
// has to give the browser its turn (to show frames, take keys), and every turn costs the page a wake-up,
// which on a phone is battery. The clock's schedule makes up for lateness (a run of waits lasts its sum
// however late each one ends, as long as none ends early), and the picture is shown once per display
// refresh whatever the program does meanwhile, so a wait needs no sub-millisecond precision: a timer for
// the whole milliseconds left, rounded up, and no turn at all for a wait that is already late, unless the
// browser has not had one for too long. A wait for nothing in particular (a key, the page shown again)
// sets no timer: the browser's event ends it.

namespace problemas {

struct WaitStep {
  enum class Kind {
    kDone,   // the moment has come: go on without giving the browser a turn
    kTurn,   // one turn of the browser's event loop, no timer
    kTimer,  // a timer of timer_ms whole milliseconds
    kEvent,  // no timer: only something the browser announces ends the wait
  };
  Kind kind = Kind::kDone;
  int timer_ms = 0;
  friend bool operator==(const WaitStep&, const WaitStep&) = default;
};

// The longest the program runs on without giving the browser a turn: about a display refresh.
inline constexpr double kLongestRunMs = 12.0;

// A moment this far away or further is no moment: the wait is for an event.
inline constexpr double kNoMomentMs = 1e12;

// The next step towards `until_ms`, at now_ms, when the browser last had a turn at last_turn_ms (all on
// the page's millisecond clock, performance.now()).
WaitStep PlanWait(double now_ms, double until_ms, double last_turn_ms);

}  // namespace problemas
