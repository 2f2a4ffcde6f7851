#include "platform/terminal/reader_terminal.hpp"

#include <langinfo.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstring>
#include <optional>
#include <thread>

#include "platform/cp437.hpp"
#include "platform/real/ending_signals.hpp"
#include "platform/real/stderr_hold.hpp"
#include "platform/terminal/terminal_style.hpp"

namespace problemas {

namespace {

// How long the rest of a key sequence may take to follow its ESC, as the drawn terminal waits.
constexpr int kEscapeDelayMs = 25;

constexpr std::array kCrashSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT};

// What the signal handlers reach: there is one terminal, and a handler has no object.
struct SavedSettings {
  termios before{};  // the terminal's settings before the game took its keyboard
  termios raw{};     // the game's
  std::atomic<bool> armed{false};
};
SavedSettings saved;

void OnCrashSignal(int signal_number) {
  if (saved.armed.load()) tcsetattr(STDIN_FILENO, TCSANOW, &saved.before);
  StderrHold::ReleaseFromSignal();
  EndBySignal(signal_number);
}

// Ctrl+Z: the shell gets its terminal back as it was, and the game's settings return when it goes on.
void OnStop(int signal_number) {
  const int saved_errno = errno;
  if (saved.armed.load()) tcsetattr(STDIN_FILENO, TCSANOW, &saved.before);
  std::signal(signal_number, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, signal_number);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(signal_number);
  // Going on (SIGCONT): the game's settings and this handler again.
  if (saved.armed.load()) tcsetattr(STDIN_FILENO, TCSANOW, &saved.raw);
  std::signal(signal_number, OnStop);
  errno = saved_errno;
}

// The text in plain ASCII: each character as the screen's glyph would be drawn without the locale's.
std::string AsAscii(std::string_view utf8) {
  std::string ascii;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::optional<char32_t> code_point = DecodeUtf8(utf8, i);
    if (!code_point) continue;
    if (*code_point < 0x80) {
      ascii.push_back(static_cast<char>(*code_point));
    } else if (const std::optional<std::uint8_t> glyph = UnicodeToCp437(*code_point)) {
      ascii.push_back(Cp437ToAscii(*glyph));
    } else {
      ascii.push_back('?');
    }
  }
  return ascii;
}

}  // namespace

struct ReaderTerminal::Session {
  std::optional<EndingSignalCatcher> ending_signals;
  std::array<struct sigaction, kCrashSignals.size()> old_crash{};
  struct sigaction old_stop {};
  bool settings_taken = false;
};

ReaderTerminal::ReaderTerminal() : session_(std::make_unique<Session>()) {}

ReaderTerminal::~ReaderTerminal() { Close(); }

std::unique_ptr<ReaderTerminal> ReaderTerminal::Open(std::string& error) {
  if (isatty(STDIN_FILENO) == 0) {
    error = "--screen-reader reads the keys of a terminal, and standard input is none";
    return nullptr;
  }
  std::unique_ptr<ReaderTerminal> terminal(new ReaderTerminal());
  Session& session = *terminal->session_;
  session.ending_signals.emplace();

  std::setlocale(LC_ALL, "");
  const char* codeset = nl_langinfo(CODESET);
  terminal->ascii_only_ = codeset == nullptr || std::strcmp(codeset, "UTF-8") != 0;
  terminal->reader_keys_.SetUtf8(!terminal->ascii_only_);

  if (tcgetattr(STDIN_FILENO, &saved.before) != 0) {
    error = std::string("cannot read the terminal's settings: ") + std::strerror(errno);
    return nullptr;
  }
  // Keys one by one and unechoed, Enter as 13 (the PC's); Ctrl+C and Ctrl+Z stay the terminal's signals,
  // and output keeps its line endings, so that each line starts at the left.
  saved.raw = saved.before;
  saved.raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
  saved.raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR);
  saved.raw.c_cc[VMIN] = 1;
  saved.raw.c_cc[VTIME] = 0;

  struct sigaction crash {};
  crash.sa_handler = OnCrashSignal;
  crash.sa_flags = SA_RESETHAND;
  sigemptyset(&crash.sa_mask);
  for (std::size_t i = 0; i < kCrashSignals.size(); ++i) sigaction(kCrashSignals[i], &crash, &session.old_crash[i]);
  struct sigaction stop {};
  stop.sa_handler = OnStop;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGTSTP, &stop, &session.old_stop);

  saved.armed.store(true);
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved.raw);
  session.settings_taken = true;
  return terminal;
}

void ReaderTerminal::Close() {
  if (!session_) return;
  Session& session = *session_;
  if (session.settings_taken) {
    saved.armed.store(false);
    sigaction(SIGTSTP, &session.old_stop, nullptr);
    tcsetattr(STDIN_FILENO, TCSANOW, &saved.before);
    for (std::size_t i = 0; i < kCrashSignals.size(); ++i) {
      sigaction(kCrashSignals[i], &session.old_crash[i], nullptr);
    }
  }
  session.ending_signals.reset();
  session_.reset();
}

void ReaderTerminal::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

void ReaderTerminal::Say(std::string_view text) {
  std::string lines = ascii_only_ ? AsAscii(text) : std::string(text);
  if (lines.empty()) return;
  if (lines.back() != '\n') lines.push_back('\n');
  Write(lines);
}

void ReaderTerminal::Tell(std::span<const Utterance> utterances) {
  for (const Utterance& utterance : utterances) Say(utterance.text);
}

void ReaderTerminal::Pump(int timeout_ms) {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  if (poll(&input, 1, timeout_ms) <= 0) return;
  // Everything already typed comes in now, in order; the rest of a sequence that was cut is given a moment.
  std::array<char, 256> buffer{};
  for (;;) {
    const ssize_t got = read(STDIN_FILENO, buffer.data(), buffer.size());
    if (got <= 0) break;
    reader_keys_.Bytes(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
    const int wait_ms = reader_keys_.Unfinished() ? kEscapeDelayMs : 0;
    if (poll(&input, 1, wait_ms) <= 0) break;
  }
  reader_keys_.Drained();
}

std::uint8_t ReaderTerminal::ReadByte() {
  for (;;) {
    ThrowIfEndingSignal();
    if (!keys_.Empty()) return keys_.Pop();
    Pump(kSliceMs);
  }
}

RealClock::SteadyClock::duration ReaderTerminal::SleepUntil(RealClock::SteadyClock::time_point due) {
  for (;;) {
    ThrowIfEndingSignal();
    const auto now = RealClock::SteadyClock::now();
    if (now >= due) break;
    const auto remaining_ms = std::chrono::duration_cast<std::chrono::milliseconds>(due - now).count();
    if (remaining_ms >= 1) {
      Pump(static_cast<int>(std::min<std::int64_t>(remaining_ms, kSliceMs)));
    } else {
      std::this_thread::sleep_until(due);
    }
  }
  return {};
}

}  // namespace problemas
