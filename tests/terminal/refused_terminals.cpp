// The built game on a pseudo-terminal of the test's own, with TERM set to descriptions that cannot show
// the screen: each is refused before the terminal is touched. A terminal without colours still plays.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

namespace {

const char* game_path = nullptr;
std::string limited_terminfo;  // a compiled copy of limited_terminals.ti

struct Outcome {
  std::string terminal_output;  // every byte the game wrote to the terminal
  std::string error_output;     // standard error, which is not the terminal here
  int status = 0;               // as waitpid gives it
  termios settings_before{};
  termios settings_after{};
};

void Append(int fd, std::string& into) {
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) return;
    into.append(buffer, static_cast<std::size_t>(got));
  }
}

// Starts the game on a new terminal with TERM as given (unset for nullopt); `play` may read and type on
// the terminal's master side while the game runs. Returns once the game has ended.
template <typename Play>
Outcome RunOnPty(std::optional<std::string> term, Play play, bool told_size = true) {
  Outcome outcome;
  int master = -1;
  int slave = -1;
  winsize size{};
  size.ws_row = told_size ? 25 : 0;
  size.ws_col = told_size ? 80 : 0;
  EXPECT_EQ(openpty(&master, &slave, nullptr, nullptr, &size), 0);
  tcgetattr(slave, &outcome.settings_before);
  int error_pipe[2];
  EXPECT_EQ(pipe(error_pipe), 0);
  const pid_t child = fork();
  if (child == 0) {
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    dup2(slave, STDIN_FILENO);
    dup2(slave, STDOUT_FILENO);
    dup2(error_pipe[1], STDERR_FILENO);
    close(master);
    close(slave);
    close(error_pipe[0]);
    close(error_pipe[1]);
    if (term)
      setenv("TERM", term->c_str(), 1);
    else
      unsetenv("TERM");
    setenv("LANG", "C.UTF-8", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("TERMINFO", limited_terminfo.c_str(), 1);
    execl(game_path, game_path, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(error_pipe[1]);
  fcntl(master, F_SETFL, O_NONBLOCK);
  fcntl(error_pipe[0], F_SETFL, O_NONBLOCK);
  play(master, outcome.terminal_output);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (;;) {
    Append(master, outcome.terminal_output);
    Append(error_pipe[0], outcome.error_output);
    if (waitpid(child, &outcome.status, WNOHANG) == child) break;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &outcome.status, 0);
      ADD_FAILURE() << "the game did not end";
      break;
    }
    pollfd fds[2] = {{master, POLLIN, 0}, {error_pipe[0], POLLIN, 0}};
    poll(fds, 2, 20);
  }
  Append(master, outcome.terminal_output);
  Append(error_pipe[0], outcome.error_output);
  tcgetattr(slave, &outcome.settings_after);
  close(master);
  close(slave);
  close(error_pipe[0]);
  return outcome;
}

bool SameSettings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         std::string(reinterpret_cast<const char*>(a.c_cc), NCCS) ==
             std::string(reinterpret_cast<const char*>(b.c_cc), NCCS);
}

TEST(RefusedTerminals, OneLineNoByteToTheTerminalExitTwo) {
  struct Case {
    std::optional<std::string> term;
    std::string line;
    bool told_size = true;  // the pseudo-terminal's own size, 0 x 0 otherwise
  };
  const Case cases[] = {
      {"dumb",
       "problemas: this terminal (TERM=dumb) cannot place the cursor or clear the screen; run it in a "
       "terminal emulator such as xterm\n"},
      {"no-such-terminal-here",
       "problemas: this terminal (TERM=no-such-terminal-here) is unknown here: it has no "
       "terminfo entry; run it in a terminal emulator such as xterm\n"},
      {std::nullopt,
       "problemas: this terminal (TERM is not set) is unknown here: it has no terminfo entry; run it "
       "in a terminal emulator such as xterm\n"},
      {"no-cursor-addressing",
       "problemas: this terminal (TERM=no-cursor-addressing) cannot place the cursor; run "
       "it in a terminal emulator such as xterm\n"},
      {"no-clear",
       "problemas: this terminal (TERM=no-clear) cannot clear the screen; run it in a terminal emulator "
       "such as xterm\n"},
      {"no-size",
       "problemas: this terminal (TERM=no-size) cannot tell its size; run it in a terminal emulator such "
       "as xterm\n",
       false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.term.value_or("(unset)"));
    const Outcome outcome = RunOnPty(
        test.term, [](int, std::string&) {}, test.told_size);
    ASSERT_TRUE(WIFEXITED(outcome.status));
    EXPECT_EQ(WEXITSTATUS(outcome.status), 2);
    EXPECT_EQ(outcome.error_output, test.line);
    EXPECT_EQ(outcome.terminal_output, "");
    EXPECT_TRUE(SameSettings(outcome.settings_before, outcome.settings_after));
  }
}

// Reads the terminal until `text` has come, or a few seconds have passed.
bool WaitFor(int master, std::string& output, const std::string& text) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (output.find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    Append(master, output);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

TEST(RefusedTerminals, ATerminalWithoutColoursPlaysAndCtrlCEndsItByTheSignal) {
  const Outcome outcome = RunOnPty("vt100", [](int master, std::string& output) {
    ASSERT_TRUE(WaitFor(master, output, "QUERES SOM?"));
    ASSERT_EQ(write(master, "\x03", 1), 1);  // Ctrl+C, turned into SIGINT by the terminal
  });
  EXPECT_NE(outcome.terminal_output.find("QUERES SOM?"), std::string::npos);
  ASSERT_TRUE(WIFSIGNALED(outcome.status)) << "status " << outcome.status;
  EXPECT_EQ(WTERMSIG(outcome.status), SIGINT);
  EXPECT_EQ(outcome.error_output, "");
  EXPECT_TRUE(SameSettings(outcome.settings_before, outcome.settings_after));
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s GAME COMPILED_TERMINFO_DIR\n", argv[0]);
    return 2;
  }
  game_path = argv[1];
  limited_terminfo = argv[2];
  return RUN_ALL_TESTS();
}
