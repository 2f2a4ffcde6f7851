// The built game on a pseudo-terminal of the test's own, whose far side is closed while the game waits
// for a key: the game ends as on a hang-up, whether or not the terminal was its controlling terminal
// (which alone brings the kernel's SIGHUP), and whether or not SIGHUP was ignored when it started.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const char* game_path = nullptr;

// A guard against a game that never ends, long enough for a sanitizer build on a busy machine.
constexpr auto kGuard = std::chrono::seconds(90);

struct Game {
  pid_t pid = -1;
  int master = -1;
  std::string output;  // every byte the game wrote to the terminal
};

Game Start(bool controlling, bool hangup_ignored) {
  Game game;
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int slave = -1;
  EXPECT_EQ(openpty(&game.master, &slave, nullptr, nullptr, &size), 0);
  game.pid = fork();
  if (game.pid == 0) {
    // A session of its own: the terminal is its controlling terminal only when asked for.
    setsid();
    if (controlling) ioctl(slave, TIOCSCTTY, 0);
    dup2(slave, STDIN_FILENO);
    dup2(slave, STDOUT_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDERR_FILENO);
    close(game.master);
    close(slave);
    close(null);
    std::signal(SIGHUP, hangup_ignored ? SIG_IGN : SIG_DFL);
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    execl(game_path, game_path, "--terminal", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(slave);
  fcntl(game.master, F_SETFL, O_NONBLOCK);
  return game;
}

// Reads the terminal until `text` has come since `from` (or the game has ended, or the guard passed).
bool WaitForText(Game& game, const std::string& text, std::size_t from = 0) {
  const auto guard = std::chrono::steady_clock::now() + kGuard;
  while (game.output.find(text, from) == std::string::npos) {
    if (std::chrono::steady_clock::now() > guard) return false;
    pollfd master{game.master, POLLIN, 0};
    if (poll(&master, 1, 1000) < 0) return false;
    char buffer[4096];
    const ssize_t got = read(game.master, buffer, sizeof buffer);
    if (got > 0) game.output.append(buffer, static_cast<std::size_t>(got));
    // The game gone before the text: read nothing more.
    if (got <= 0 && (master.revents & POLLHUP) != 0) return false;
  }
  return true;
}

// Closes the terminal's far side and waits for the game to end; the status as waitpid gives it, and how
// long the game took to end.
int CloseAndWait(Game& game, double& took_ms) {
  const auto closed_at = std::chrono::steady_clock::now();
  close(game.master);
  int status = 0;
  const auto guard = closed_at + kGuard;
  for (;;) {
    const pid_t ended = waitpid(game.pid, &status, WNOHANG);
    if (ended == game.pid) break;
    if (std::chrono::steady_clock::now() > guard) {
      kill(game.pid, SIGKILL);
      waitpid(game.pid, &status, 0);
      ADD_FAILURE() << "the game went on after its terminal was closed";
      break;
    }
    // Waiting on the process: the guard is only checked between polls of its state.
    usleep(1000);
  }
  took_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - closed_at).count();
  return status;
}

TEST(LostTerminal, AClosedTerminalEndsTheGameAsAHangUp) {
  const struct {
    const char* name;
    bool controlling;
    bool hangup_ignored;
  } cases[] = {
      {"the controlling terminal: the kernel's SIGHUP", true, false},
      {"not the controlling terminal: no signal, the input ends", false, false},
      {"SIGHUP ignored at start (nohup): the input ends", true, true},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    Game game = Start(test.controlling, test.hangup_ignored);
    ASSERT_GT(game.pid, 0);
    ASSERT_TRUE(WaitForText(game, "QUERES SOM?")) << "no first question";
    double took_ms = 0.0;
    const int status = CloseAndWait(game, took_ms);
    std::printf("%s: ended %.1f ms after the terminal was closed\n", test.name, took_ms);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGHUP);
  }
}

TEST(LostTerminal, SighupIgnoredAtStartStaysIgnored) {
  Game game = Start(true, true);
  ASSERT_GT(game.pid, 0);
  ASSERT_TRUE(WaitForText(game, "QUERES SOM?")) << "no first question";
  ASSERT_EQ(kill(game.pid, SIGHUP), 0);
  // The signal came before the key: a game that took it would end instead of asking the next question.
  const std::size_t asked_from = game.output.size();
  ASSERT_EQ(write(game.master, "s", 1), 1);
  EXPECT_TRUE(WaitForText(game, "QUERES COR?", asked_from)) << "the game did not go on after a SIGHUP";
  double took_ms = 0.0;
  const int status = CloseAndWait(game, took_ms);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGHUP);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s GAME\n", argv[0]);
    return 2;
  }
  game_path = argv[1];
  return RUN_ALL_TESTS();
}
