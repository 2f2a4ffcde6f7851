#include "platform/real/ending_signals.hpp"

#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace problemas {

namespace {

// A handler has no object to reach.
std::atomic<int> pending_signal{0};
std::atomic<int> wake_descriptor{-1};

void NoteEndingSignal(int signal_number) {
  const int saved_errno = errno;
  pending_signal.store(signal_number);
  const int descriptor = wake_descriptor.load();
  if (descriptor >= 0) {
    const char byte = 1;
    ssize_t ignored = write(descriptor, &byte, 1);
    (void)ignored;
  }
  errno = saved_errno;
}

}  // namespace

EndingSignalCatcher::EndingSignalCatcher() {
  struct sigaction noting {};
  noting.sa_handler = NoteEndingSignal;
  sigemptyset(&noting.sa_mask);
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
    sigaction(kEndingSignals[i], nullptr, &previous_[i]);
    // Ignored when the program started (nohup, a script's job started with &): ignored it stays.
    if (previous_[i].sa_handler != SIG_IGN) sigaction(kEndingSignals[i], &noting, nullptr);
  }
  catching_ = true;
}

void EndingSignalCatcher::Release() {
  if (!catching_) return;
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) sigaction(kEndingSignals[i], &previous_[i], nullptr);
  catching_ = false;
}

void WakeOnEndingSignal(int descriptor) { wake_descriptor.store(descriptor); }

int PendingEndingSignal() { return pending_signal.load(); }

void ThrowIfEndingSignal() {
  const int signal_number = pending_signal.load();
  if (signal_number != 0) throw EndingSignalArrived{signal_number};
}

void EndBySignal(int signal_number) {
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  sigaction(signal_number, &default_action, nullptr);
  sigset_t only_this;
  sigemptyset(&only_this);
  sigaddset(&only_this, signal_number);
  sigprocmask(SIG_UNBLOCK, &only_this, nullptr);
  raise(signal_number);
  // A signal whose default is not to end the process (none of ours) still ends it, with the shell's code.
  _exit(128 + signal_number);
}

}  // namespace problemas
