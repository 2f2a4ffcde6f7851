#include "platform/terminal/terminal.hpp"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>
#include <langinfo.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/cp437.hpp"
#include "platform/terminal/terminal_description.hpp"
#include "platform/terminal/terminal_guard.hpp"
#include "platform/terminal/terminal_style.hpp"

namespace problemas {

namespace {

constexpr int kRows = TextScreen::kRows;
constexpr int kColumns = TextScreen::kColumns;
constexpr int kEscapeDelayMs = 25;

// xterm's mouse reporting, which terminals and tmux share whatever their description says: presses and
// releases (1000) reported in the SGR form (1006), which has no limit of 223 columns. Off in the reverse
// order.
constexpr const char* kMouseOn = "\033[?1000h\033[?1006h";
constexpr const char* kMouseOff = "\033[?1006l\033[?1000l";

bool IsCapability(const char* value) { return value != nullptr && value != reinterpret_cast<const char*>(-1); }

// What leaves the program's screen, written by the crash handler: mouse reports off, the alternate screen
// left, the cursor visible, plain attributes.
std::string ResetBytes(bool mouse) {
  std::string bytes = mouse ? kMouseOff : "";
  for (const char* name : {"rmcup", "cnorm", "sgr0", "rmkx"}) {
    const char* value = tigetstr(const_cast<char*>(name));
    if (IsCapability(value)) bytes += value;
  }
  return bytes;
}

void WriteToTerminal(const char* bytes) {
  std::fflush(stdout);
  for (std::size_t left = std::strlen(bytes); left > 0;) {
    const ssize_t written = write(STDOUT_FILENO, bytes, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes += written;
    left -= static_cast<std::size_t>(written);
  }
}

void WriteCapability(const char* name) {
  const char* value = tigetstr(const_cast<char*>(name));
  if (IsCapability(value)) WriteToTerminal(value);
}

}  // namespace

struct Terminal::Session {
  SCREEN* screen = nullptr;
  WINDOW* pad = nullptr;    // the drawn 80 x 25 screen
  WINDOW* input = nullptr;  // keys are read here: a read never refreshes the drawn screen
  TerminalGuard guard;
};

Terminal::Terminal() : session_(std::make_unique<Session>()) {}

Terminal::~Terminal() { Close(); }

bool Terminal::CanShowScreen(std::string& error) { return TerminalCanShowScreen(error); }

std::unique_ptr<Terminal> Terminal::Open(std::string& error, const TerminalOptions& options) {
  if (!CanShowScreen(error)) return nullptr;
  std::unique_ptr<Terminal> terminal(new Terminal());
  Session& session = *terminal->session_;
  // Ours before the terminal library's: it leaves a handler alone that is already there.
  if (!session.guard.Take(error)) return nullptr;

  std::setlocale(LC_ALL, "");
  const char* codeset = nl_langinfo(CODESET);
  terminal->ascii_only_ = codeset == nullptr || std::strcmp(codeset, "UTF-8") != 0;

  session.screen = newterm(nullptr, stdout, stdin);
  if (session.screen == nullptr) {
    error = TerminalRefusal("cannot be opened");
    terminal->Close();
    return nullptr;
  }
  if (std::getenv("ESCDELAY") == nullptr) set_escdelay(kEscapeDelayMs);
  cbreak();
  noecho();
  nonl();  // Enter arrives as 13, as on the PC
  intrflush(stdscr, FALSE);
  curs_set(1);
  session.pad = newpad(kRows, kColumns);
  session.input = newpad(1, 1);
  keypad(session.input, TRUE);
  // A description that names the start of the mouse's SGR report (xterm's "\E[<") would have the library
  // take it for its own mouse, which is not asked for: the report's bytes come through and are read as
  // the report they are.
  keyok(KEY_MOUSE, FALSE);
  terminal->decoder_.LearnKeypadCodes([](const char* sequence) { return key_defined(sequence); });

  if (has_colors()) {
    start_color();
    terminal->sixteen_colours_ = COLORS >= 16 && COLOR_PAIRS >= PairsNeeded(true);
    terminal->colours_ = terminal->sixteen_colours_ || COLOR_PAIRS >= PairsNeeded(false);
    const int foregrounds = terminal->sixteen_colours_ ? 16 : 8;
    for (int foreground = 0; terminal->colours_ && foreground < foregrounds; ++foreground) {
      for (int background = 0; background < 8; ++background) {
        const CellStyle style = StyleOf(Attribute::Make(foreground, background), terminal->sixteen_colours_);
        if (style.pair != 0) {
          init_pair(static_cast<short>(style.pair), static_cast<short>(style.foreground),
                    static_cast<short>(style.background));
        }
      }
    }
  }

  session.guard.SetCrashBytes(ResetBytes(options.mouse));

  terminal->OnResize();
  // Straight to the terminal, after everything the library has sent so far: the library's own mouse is
  // not in use, and its buffer is empty after a refresh.
  if (options.mouse) {
    WriteToTerminal(kMouseOn);
    terminal->mouse_ = true;
  }
  // The library's handler of Ctrl+Z gives the terminal back as it was and takes it again; it knows
  // nothing of the mouse's reports, which go off before it and on again after it.
  session.guard.TakeStop(options.mouse ? kMouseOff : "", options.mouse ? kMouseOn : "");
  // The library notes a new size in its handler of SIGWINCH; the wait must wake to show it.
  session.guard.TakeResize();
  return terminal;
}

void Terminal::Close() {
  if (!session_) return;
  Session& session = *session_;
  if (session.screen != nullptr) {
    if (note_in_status_line_) {
      doupdate();
      WriteCapability("dsl");
      note_in_status_line_ = false;
    }
    if (mouse_) {
      doupdate();
      WriteToTerminal(kMouseOff);
      mouse_ = false;
    }
    if (session.input != nullptr) delwin(session.input);
    if (session.pad != nullptr) delwin(session.pad);
    endwin();
    delscreen(session.screen);
  }
  session.guard.Release();
  session_.reset();
}

void Terminal::OfferTargets(std::span<const PointerTarget> targets) {
  if (!mouse_) return;
  targets_.assign(targets.begin(), targets.end());
  // While the notice stands in the screen's place, a click is on the notice.
  if (!held_) keys_.OfferTargets(targets_);
}

void Terminal::SetHoldListener(std::function<void(bool held)> listener) {
  hold_listener_ = std::move(listener);
  if (held_ && hold_listener_) hold_listener_(true);
}

void Terminal::DrawCell(int row, int column, const Cell& cell) {
  const CellStyle style = StyleOf(cell.attribute, sixteen_colours_);
  attr_t attributes = A_NORMAL;
  short pair = 0;
  if (colours_) {
    pair = static_cast<short>(style.pair);
    if (style.bold) attributes |= A_BOLD;
  } else {
    if (Attribute::Foreground(cell.attribute) >= 8) attributes |= A_BOLD;
    if (Attribute::Background(cell.attribute) != 0) attributes |= A_REVERSE;
  }
  if (style.blink) attributes |= A_BLINK;
  wchar_t text[2] = {0, 0};
  text[0] =
      ascii_only_ ? static_cast<wchar_t>(Cp437ToAscii(cell.glyph)) : static_cast<wchar_t>(kCp437ToUnicode[cell.glyph]);
  cchar_t character;
  setcchar(&character, text, attributes, pair, nullptr);
  mvwadd_wch(session_->pad, row, column, &character);
}

void Terminal::Present(const TextScreen& screen) {
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const Cell& cell = screen.At(row, column);
      if (drawn_once_ && cell == shown_[row][column]) continue;
      shown_[row][column] = cell;
      DrawCell(row, column, cell);
    }
  }
  drawn_once_ = true;
  cursor_row_ = screen.CursorRow();
  cursor_column_ = screen.CursorColumn();
  if (!held_) Show();
}

void Terminal::Show() {
  if (!drawn_once_) {
    for (int row = 0; row < kRows; ++row) {
      for (int column = 0; column < kColumns; ++column) DrawCell(row, column, shown_[row][column]);
    }
    drawn_once_ = true;
  }
  // The hardware cursor goes where the pad's cursor is: the screen's cursor.
  wmove(session_->pad, cursor_row_, cursor_column_);
  pnoutrefresh(session_->pad, 0, 0, top_, left_, top_ + kRows - 1, left_ + kColumns - 1);
  doupdate();
}

void Terminal::ShowNotice(int rows, int columns) {
  const std::string notice = "needs " + std::to_string(kColumns) + " x " + std::to_string(kRows) + ", has " +
                             std::to_string(columns) + " x " + std::to_string(rows);
  werase(stdscr);
  const int row = std::max(0, rows / 2);
  const int column = std::max(0, (columns - static_cast<int>(notice.size())) / 2);
  mvwaddnstr(stdscr, row, column, notice.c_str(), std::max(0, columns - column));
  wnoutrefresh(stdscr);
  doupdate();
}

void Terminal::SetNote(std::string note) {
  note_ = std::move(note);
  // While the terminal is too small, the note waits for the screen to come back.
  if (held_) return;
  if (DrawNote()) {
    wnoutrefresh(stdscr);
    Show();
  } else {
    NoteInStatusLine();
  }
}

void Terminal::NoteInStatusLine() {
  const char* to_status = tigetstr(const_cast<char*>("tsl"));
  const char* from_status = tigetstr(const_cast<char*>("fsl"));
  if (note_.empty() || note_in_status_line_ || tigetflag(const_cast<char*>("hs")) <= 0 || !IsCapability(to_status) ||
      !IsCapability(from_status)) {
    return;
  }
  // After all that the library has sent.
  doupdate();
  std::string line = to_status;
  // The status line takes printable ASCII alone.
  for (const char c : note_) line.push_back(c >= ' ' && c <= '~' ? c : '?');
  line += from_status;
  WriteToTerminal(line.c_str());
  note_in_status_line_ = true;
}

bool Terminal::DrawNote() {
  int rows = 0;
  int columns = 0;
  getmaxyx(stdscr, rows, columns);
  const int row = top_ + kRows;
  if (note_.empty() || row >= rows) return false;
  const auto width = static_cast<std::size_t>(std::min(kColumns, columns - left_));
  const std::string shown = note_.size() <= width ? note_ : note_.substr(0, width - 3) + "...";
  wmove(stdscr, row, 0);
  wclrtoeol(stdscr);
  mvwaddstr(stdscr, row, left_, shown.c_str());
  return true;
}

void Terminal::OnResize() {
  int rows = 0;
  int columns = 0;
  getmaxyx(stdscr, rows, columns);
  const auto now = RealClock::SteadyClock::now();
  if (rows < kRows || columns < kColumns) {
    if (!held_) {
      held_ = true;
      held_since_ = now;
      keys_.OfferTargets({});
      if (hold_listener_) hold_listener_(true);
    }
    ShowNotice(rows, columns);
    return;
  }
  if (held_) {
    held_ = false;
    held_total_ += now - held_since_;
    keys_.OfferTargets(targets_);
    if (hold_listener_) hold_listener_(false);
  }
  top_ = (rows - kRows) / 2;
  left_ = (columns - kColumns) / 2;
  decoder_.SetScreenOrigin(top_, left_);
  // The whole screen again: the surroundings blank but for the note, every cell of the pad sent anew.
  werase(stdscr);
  const bool note_below = DrawNote();
  wnoutrefresh(stdscr);
  touchwin(session_->pad);
  Show();
  if (!note_below) NoteInStatusLine();
}

bool Terminal::Pump(int timeout_ms) {
  WINDOW* input = session_->input;
  wtimeout(input, timeout_ms);
  wint_t character = 0;
  int status = wget_wch(input, &character);
  if (status == ERR) return false;
  wtimeout(input, 0);
  // Everything already typed comes in now, in order, so that a lone ESC is known to be the key.
  for (; status != ERR; status = wget_wch(input, &character)) {
    if (status == KEY_CODE_YES) {
      if (character == KEY_RESIZE) {
        OnResize();
      } else {
        decoder_.KeyCode(static_cast<int>(character));
      }
    } else {
      decoder_.Character(static_cast<char32_t>(character));
    }
  }
  decoder_.InputDrained();
  return true;
}

}  // namespace problemas
