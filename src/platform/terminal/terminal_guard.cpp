#include "platform/terminal/terminal_guard.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/real/stderr_hold.hpp"

namespace problemas {

namespace {

// Bytes a handler writes, copied in beforehand: a handler may not allocate.
struct HandlerBytes {
  std::array<char, 512> bytes{};
  std::size_t length = 0;

  void Set(std::string_view value) {
    length = std::min(value.size(), bytes.size());
    if (length > 0) std::memcpy(bytes.data(), value.data(), length);
  }
};

// What the handlers reach.
struct HandlerState {
  termios before{};    // the terminal's settings before the program took it
  termios going_on{};  // the program's own, taken again after a stop
  std::atomic<bool> settings_read{false};
  HandlerBytes crash;
  std::atomic<bool> crash_bytes_ready{false};
  HandlerBytes leave;  // before a stop
  HandlerBytes back;   // on going on
  struct sigaction wrapped_stop {};
  bool stop_wraps = false;  // Ctrl+Z goes on to the handler that was there (the terminal library's)
  struct sigaction wrapped_resize {};
  std::array<int, 2> wake{-1, -1};  // a pipe: a byte written to it wakes the wait that polls it
};
HandlerState state;

std::atomic<bool> output_lost{false};

// Safe in a signal handler.
void WriteAll(const HandlerBytes& what) {
  const char* bytes = what.bytes.data();
  for (std::size_t left = what.length; left > 0;) {
    const ssize_t written = write(STDOUT_FILENO, bytes, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes += written;
    left -= static_cast<std::size_t>(written);
  }
}

void OnCrashSignal(int signal_number) {
  if (state.crash_bytes_ready.load()) WriteAll(state.crash);
  if (state.settings_read.load()) tcsetattr(STDIN_FILENO, TCSANOW, &state.before);
  StderrHold::ReleaseFromSignal();
  // The signal's default action now, a core dump say, as for the ending signals.
  EndBySignal(signal_number);
}

void OnStop(int signal_number) {
  const int saved_errno = errno;
  WriteAll(state.leave);
  if (state.stop_wraps) {
    state.wrapped_stop.sa_handler(signal_number);
  } else {
    if (state.settings_read.load()) tcsetattr(STDIN_FILENO, TCSANOW, &state.before);
    struct sigaction stop {};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    struct sigaction ours {};
    sigaction(signal_number, &stop, &ours);
    sigset_t only_this;
    sigemptyset(&only_this);
    sigaddset(&only_this, signal_number);
    sigprocmask(SIG_UNBLOCK, &only_this, nullptr);
    raise(signal_number);
    // Going on (SIGCONT): the program's settings and this handler again.
    sigprocmask(SIG_BLOCK, &only_this, nullptr);
    sigaction(signal_number, &ours, nullptr);
    if (state.settings_read.load()) tcsetattr(STDIN_FILENO, TCSANOW, &state.going_on);
  }
  WriteAll(state.back);
  errno = saved_errno;
}

// Safe in a signal handler.
void Wake() {
  const int saved_errno = errno;
  const char byte = 1;
  ssize_t ignored = write(state.wake[1], &byte, 1);
  (void)ignored;
  errno = saved_errno;
}

void OnBrokenPipe(int /*signal_number*/) {
  output_lost.store(true);
  Wake();
}

void OnResize(int signal_number) {
  state.wrapped_resize.sa_handler(signal_number);
  Wake();
}

// Puts `handler` on the signal unless it was ignored; the disposition before in `old`. False when left alone.
bool Catch(int signal_number, void (*handler)(int), int flags, struct sigaction& old) {
  if (sigaction(signal_number, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) return false;
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  return sigaction(signal_number, &action, nullptr) == 0;
}

[[noreturn]] void EndAsHangUp() { throw EndingSignalArrived{SIGHUP}; }

}  // namespace

bool TerminalGuard::Take(std::string& error) {
  if (taken_) return true;
  if (tcgetattr(STDIN_FILENO, &state.before) != 0) {
    error = std::string("cannot read the terminal's settings: ") + std::strerror(errno);
    return false;
  }
  state.settings_read.store(true);
  output_lost.store(false);
  if (pipe2(state.wake.data(), O_NONBLOCK | O_CLOEXEC) != 0) state.wake = {-1, -1};
  WakeOnEndingSignal(state.wake[1]);
  ending_signals_.emplace();
  pipe_taken_ = Catch(SIGPIPE, OnBrokenPipe, 0, old_pipe_);
  for (std::size_t i = 0; i < kCrashSignals.size(); ++i) {
    crash_taken_[i] = Catch(kCrashSignals[i], OnCrashSignal, SA_RESETHAND, old_crash_[i]);
  }
  taken_ = true;
  return true;
}

void TerminalGuard::SetCrashBytes(std::string_view bytes) {
  state.crash_bytes_ready.store(false);
  state.crash.Set(bytes);
  state.crash_bytes_ready.store(true);
}

void TerminalGuard::TakeStop(std::string_view leave, std::string_view back) {
  if (!taken_ || stop_taken_) return;
  struct sigaction current {};
  if (sigaction(SIGTSTP, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) return;
  // A handler of the three-argument kind is someone else's own business: left alone.
  if ((current.sa_flags & SA_SIGINFO) != 0) return;
  state.leave.Set(leave);
  state.back.Set(back);
  tcgetattr(STDIN_FILENO, &state.going_on);
  state.stop_wraps = current.sa_handler != SIG_DFL && current.sa_handler != nullptr;
  struct sigaction stop = current;
  if (state.stop_wraps) {
    state.wrapped_stop = current;
  } else {
    sigemptyset(&stop.sa_mask);
    stop.sa_flags = 0;
  }
  stop.sa_handler = OnStop;
  old_stop_ = current;
  stop_taken_ = sigaction(SIGTSTP, &stop, nullptr) == 0;
}

void TerminalGuard::TakeResize() {
  if (!taken_ || resize_taken_) return;
  struct sigaction current {};
  if (sigaction(SIGWINCH, nullptr, &current) != 0 || (current.sa_flags & SA_SIGINFO) != 0) return;
  if (current.sa_handler == SIG_IGN || current.sa_handler == SIG_DFL || current.sa_handler == nullptr) return;
  state.wrapped_resize = current;
  old_resize_ = current;
  struct sigaction resize = current;
  resize.sa_handler = OnResize;
  resize_taken_ = sigaction(SIGWINCH, &resize, nullptr) == 0;
}

void TerminalGuard::Release() {
  if (!taken_) return;
  state.crash_bytes_ready.store(false);
  if (resize_taken_) sigaction(SIGWINCH, &old_resize_, nullptr);
  resize_taken_ = false;
  if (stop_taken_) sigaction(SIGTSTP, &old_stop_, nullptr);
  stop_taken_ = false;
  for (std::size_t i = 0; i < kCrashSignals.size(); ++i) {
    if (crash_taken_[i]) sigaction(kCrashSignals[i], &old_crash_[i], nullptr);
    crash_taken_[i] = false;
  }
  if (pipe_taken_) sigaction(SIGPIPE, &old_pipe_, nullptr);
  pipe_taken_ = false;
  ending_signals_.reset();
  WakeOnEndingSignal(-1);
  for (int& end : state.wake) {
    if (end >= 0) close(end);
    end = -1;
  }
  state.settings_read.store(false);
  taken_ = false;
}

const termios& TerminalGuard::SettingsBefore() const { return state.before; }

void NoteOutputLost() { output_lost.store(true); }

int TerminalWakeDescriptor() { return state.wake[0]; }

void DrainTerminalWake() {
  std::array<char, 64> bytes{};
  while (state.wake[0] >= 0 && read(state.wake[0], bytes.data(), bytes.size()) > 0) {
  }
}

void ThrowIfTerminalEnded() {
  ThrowIfEndingSignal();
  if (output_lost.load()) EndAsHangUp();
}

void ThrowIfTerminalGone() {
  ThrowIfTerminalEnded();
  // Errors and hang-ups only are asked of the output: a terminal slow to take more is not gone.
  std::array<pollfd, 2> ends{{{STDIN_FILENO, POLLIN, 0}, {STDOUT_FILENO, 0, 0}}};
  if (poll(ends.data(), ends.size(), 0) <= 0) return;
  constexpr short kGone = POLLHUP | POLLERR | POLLNVAL;
  if ((ends[1].revents & kGone) != 0 || (ends[0].revents & kGone) != 0) EndAsHangUp();
  int waiting = 0;
  if ((ends[0].revents & POLLIN) != 0 && ioctl(STDIN_FILENO, FIONREAD, &waiting) == 0 && waiting == 0) EndAsHangUp();
}

}  // namespace problemas
