#include "platform/real/stderr_hold.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace problemas {

namespace {

// A signal handler can reach no object: the hold keeps its descriptors here. There is only one standard
// error, so there is only ever one hold.
struct HeldStderr {
  int original = -1;  // the real standard error, while held
  int file = -1;      // where it goes meanwhile
  off_t shown_from = 0;
};
HeldStderr held;

void CopyHeldText() {
  if (held.file < 0) return;
  char buffer[4096];
  off_t at = held.shown_from;
  for (;;) {
    const ssize_t got = pread(held.file, buffer, sizeof buffer, at);
    if (got <= 0) break;
    at += got;
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = write(STDERR_FILENO, buffer + done, static_cast<size_t>(got - done));
      if (put <= 0) return;
      done += put;
    }
  }
}

}  // namespace

StderrHold::StderrHold() {
  if (held.original >= 0) return;
  std::fflush(stderr);
  FILE* file = std::tmpfile();
  const int target = file != nullptr ? dup(fileno(file)) : open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (file != nullptr) std::fclose(file);
  if (target < 0) return;
  held.original = dup(STDERR_FILENO);
  if (held.original < 0 || dup2(target, STDERR_FILENO) < 0) {
    close(target);
    return;
  }
  held.file = target;
  held.shown_from = 0;
}

void StderrHold::DiscardSoFar() {
  if (held.file < 0) return;
  std::fflush(stderr);
  held.shown_from = lseek(held.file, 0, SEEK_END);
  if (held.shown_from < 0) held.shown_from = 0;
}

void StderrHold::Release() {
  if (held.original < 0) return;
  std::fflush(stderr);
  ReleaseFromSignal();
}

void StderrHold::ReleaseFromSignal() {
  if (held.original < 0) return;
  dup2(held.original, STDERR_FILENO);
  close(held.original);
  held.original = -1;
  CopyHeldText();
  close(held.file);
  held.file = -1;
}

}  // namespace problemas
