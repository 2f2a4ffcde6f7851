#include "platform/terminal/reader_terminal.hpp"

#include <langinfo.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <optional>

#include "platform/cp437.hpp"
#include "platform/terminal/terminal_guard.hpp"
#include "platform/terminal/terminal_style.hpp"

namespace problemas {

namespace {

// How long the rest of a key sequence may take to follow its ESC, as the drawn terminal waits.
constexpr int kEscapeDelayMs = 25;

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
  TerminalGuard guard;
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
  if (!session.guard.Take(error)) return nullptr;

  std::setlocale(LC_ALL, "");
  const char* codeset = nl_langinfo(CODESET);
  terminal->ascii_only_ = codeset == nullptr || std::strcmp(codeset, "UTF-8") != 0;
  terminal->reader_keys_.SetUtf8(!terminal->ascii_only_);

  // Keys one by one and unechoed, Enter as 13 (the PC's); Ctrl+C and Ctrl+Z stay the terminal's signals,
  // and output keeps its line endings, so that each line starts at the left.
  termios raw = session.guard.SettingsBefore();
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
  raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw);
  session.settings_taken = true;
  session.guard.TakeStop();
  return terminal;
}

void ReaderTerminal::Close() {
  if (!session_) return;
  Session& session = *session_;
  if (session.settings_taken) tcsetattr(STDIN_FILENO, TCSANOW, &session.guard.SettingsBefore());
  session.guard.Release();
  session_.reset();
}

void ReaderTerminal::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // The reader of the lines is gone (a pipe's far end closed, the terminal's window closed).
      if (written < 0 && errno != EAGAIN) NoteOutputLost();
      return;
    }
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

bool ReaderTerminal::Pump(int timeout_ms) {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  if (poll(&input, 1, timeout_ms) <= 0) return false;
  // Everything already typed comes in now, in order; the rest of a sequence that was cut is given a moment.
  std::array<char, 256> buffer{};
  bool came = false;
  for (;;) {
    const ssize_t got = read(STDIN_FILENO, buffer.data(), buffer.size());
    if (got <= 0) break;
    came = true;
    reader_keys_.Bytes(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
    const int wait_ms = reader_keys_.Unfinished() ? kEscapeDelayMs : 0;
    if (poll(&input, 1, wait_ms) <= 0) break;
  }
  reader_keys_.Drained();
  return came;
}

}  // namespace problemas
