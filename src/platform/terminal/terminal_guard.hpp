#pragma once
// What both terminals do to give the terminal back as they found it and to end as a player expects,
// whatever way they draw: the ending signals caught, the terminal's settings put back when the program
// crashes and while it is stopped (Ctrl+Z), and the terminal gone (its output refused, its input hung up
// or at its end) ending the game as a hang-up. A signal that was ignored when the program started
// (`nohup`, a script's job started with &, a shell that keeps Ctrl+Z for itself) stays ignored: no
// handler is put over it.

#include <termios.h>

#include <array>
#include <csignal>
#include <optional>
#include <string>
#include <string_view>

#include "platform/real/ending_signals.hpp"

namespace problemas {

inline constexpr std::array kCrashSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT};

// A signal handler reaches no object, and there is one terminal: one guard at a time.
class TerminalGuard {
 public:
  TerminalGuard() = default;
  ~TerminalGuard() { Release(); }
  TerminalGuard(const TerminalGuard&) = delete;
  TerminalGuard& operator=(const TerminalGuard&) = delete;

  // Catches the ending signals, SIGPIPE and the crash signals, and reads the settings of the terminal on
  // standard input to put them back. False, with the reason, when there are no settings to read.
  bool Take(std::string& error);
  // Written to the terminal before its settings are put back on a crash: what leaves the program's screen.
  void SetCrashBytes(std::string_view bytes);
  // Ctrl+Z from now on gives the terminal back and takes it again when the program goes on. A handler
  // already there (the terminal library's, which does so for its own screen) is kept and called between
  // `leave` and `back`; without one, the settings before Take are put back for the stop and the settings
  // of this moment on going on.
  void TakeStop(std::string_view leave = {}, std::string_view back = {});
  // A resize (SIGWINCH) from now on also wakes the wait (TerminalWakeDescriptor), after the handler that
  // is there (the terminal library's, which notes the new size); nothing without one.
  void TakeResize();
  // Every handler back as it was before Take. The terminal's settings are the terminal's to put back.
  void Release();

  const termios& SettingsBefore() const;

 private:
  std::optional<EndingSignalCatcher> ending_signals_;
  std::array<struct sigaction, kCrashSignals.size()> old_crash_{};
  std::array<bool, kCrashSignals.size()> crash_taken_{};
  struct sigaction old_pipe_ {};
  bool pipe_taken_ = false;
  struct sigaction old_stop_ {};
  struct sigaction old_resize_ {};
  bool resize_taken_ = false;
  bool stop_taken_ = false;
  bool taken_ = false;
};

// Readable when a wait has something to see besides the terminal's keys: an ending signal, a broken
// pipe, a resize. -1 while no guard is taken.
int TerminalWakeDescriptor();
// Empties it, once a wait has woken.
void DrainTerminalWake();

// A write to the terminal failed (its reader gone, its window closed): the next wait ends the game.
void NoteOutputLost();
// At a wait: throws EndingSignalArrived for an ending signal that arrived, and as a SIGHUP once the
// terminal's output was refused.
void ThrowIfTerminalEnded();
// The same, and also as a SIGHUP when the terminal has gone without a word: its output hung up or in
// error, its input hung up, closed, or readable with nothing to read (at its end). Asked when a wait
// found no key, as a terminal that is gone gives none.
void ThrowIfTerminalGone();

}  // namespace problemas
