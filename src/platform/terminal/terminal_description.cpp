#include "platform/terminal/terminal_description.hpp"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>

namespace problemas {

namespace {

bool HasString(const char* name) {
  const char* value = tigetstr(const_cast<char*>(name));
  return value != nullptr && value != reinterpret_cast<char*>(-1);
}

bool HasFlag(const char* name) { return tigetflag(const_cast<char*>(name)) > 0; }

bool HasNumber(const char* name) { return tigetnum(const_cast<char*>(name)) > 0; }

}  // namespace

std::string TerminalRefusal(const std::string& problem) {
  const char* type = std::getenv("TERM");
  const std::string name = type == nullptr || *type == '\0' ? "this terminal (TERM is not set)"
                                                            : std::string("this terminal (TERM=") + type + ")";
  return name + " " + problem + "; run it in a terminal emulator such as xterm";
}

bool TerminalCanShowScreen(std::string& error) {
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    error = "standard input and output must be a terminal";
    return false;
  }
  // The description alone: the screen library's own start would already switch screens and modes on a
  // terminal that then cannot show the game.
  const char* type = std::getenv("TERM");
  int status = 0;
  // Without the environment the library reports the description's own size, not a guess of 80 x 24.
  use_env(FALSE);
  const bool known = type != nullptr && *type != '\0' && setupterm(type, STDOUT_FILENO, &status) == OK;
  use_env(TRUE);
  if (!known) {
    error = TerminalRefusal("is unknown here: it has no terminfo entry");
    return false;
  }
  // A hard-copy or generic description (dumb, for one) cannot be drawn on, whatever else it lists.
  const bool drawable = !HasFlag("hc") && !HasFlag("gn");
  winsize size{};
  const bool told_size = (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) ||
                         (HasNumber("lines") && HasNumber("cols"));
  std::string cannot;
  const auto need = [&cannot](bool has, const char* what) {
    if (has) return;
    cannot += cannot.empty() ? "cannot " : " or ";
    cannot += what;
  };
  need(drawable && HasString("cup"), "place the cursor");
  need(HasString("clear"), "clear the screen");
  need(told_size, "tell its size");
  del_curterm(cur_term);
  if (cannot.empty()) return true;
  error = TerminalRefusal(cannot);
  return false;
}

}  // namespace problemas
