// The built game, in both terminals (the drawn screen and the plain lines of --screen-reader), on
// pseudo-terminals and pipes of the test's own whose far side is closed while the game waits for a key:
// the game ends as on a hang-up, whether or not the terminal was its controlling terminal (which alone
// brings the kernel's SIGHUP), whether or not SIGHUP was ignored when it started, and whether what went
// away was its input and output or its output alone; and it spends no processor time meanwhile. Then
// the signals ignored when the game started stay ignored.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* game_path = nullptr;

// A guard against a game that never ends, long enough for a sanitizer build on a busy machine.
constexpr auto kGuard = std::chrono::seconds(90);

constexpr const char* kFrontEnds[] = {"--terminal", "--screen-reader"};

// Where the game writes: the terminal it reads its keys from, a terminal of its own, or a pipe.
enum class Output { kSameTerminal, kOwnTerminal, kPipe };

struct GameSetup {
  const char* front_end = "--terminal";
  bool controlling = true;
  Output output = Output::kSameTerminal;
  std::vector<int> ignored;  // signals ignored when the game starts
};

struct Game {
  pid_t pid = -1;
  int keys = -1;        // the far side of the game's input
  int output_end = -1;  // where the game's output arrives: keys, or the far side of its own output
  std::string output;   // every byte the game wrote
};

int OpenTerminal(int& slave) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  EXPECT_EQ(openpty(&master, &slave, nullptr, nullptr, &size), 0);
  return master;
}

Game Start(const GameSetup& setup) {
  Game game;
  int slave = -1;
  game.keys = OpenTerminal(slave);
  game.output_end = game.keys;
  int output = slave;
  if (setup.output == Output::kOwnTerminal) game.output_end = OpenTerminal(output);
  if (setup.output == Output::kPipe) {
    int ends[2] = {-1, -1};
    EXPECT_EQ(pipe(ends), 0);
    game.output_end = ends[0];
    output = ends[1];
  }
  game.pid = fork();
  if (game.pid == 0) {
    // A session of its own: the terminal is its controlling terminal only when asked for.
    setsid();
    if (setup.controlling) ioctl(slave, TIOCSCTTY, 0);
    dup2(slave, STDIN_FILENO);
    dup2(output, STDOUT_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDERR_FILENO);
    for (int descriptor : {game.keys, game.output_end, slave, output, null}) {
      if (descriptor > STDERR_FILENO) close(descriptor);
    }
    for (int signal_number : {SIGHUP, SIGQUIT, SIGTSTP, SIGPIPE}) std::signal(signal_number, SIG_DFL);
    for (int signal_number : setup.ignored) std::signal(signal_number, SIG_IGN);
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    execl(game_path, game_path, setup.front_end, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(slave);
  if (output != slave) close(output);
  fcntl(game.output_end, F_SETFL, O_NONBLOCK);
  return game;
}

// Reads the game's output until `text` has come since `from` (or the game has ended, or the guard passed).
bool WaitForText(Game& game, const std::string& text, std::size_t from = 0) {
  const auto guard = std::chrono::steady_clock::now() + kGuard;
  while (game.output.find(text, from) == std::string::npos) {
    if (std::chrono::steady_clock::now() > guard) return false;
    pollfd output{game.output_end, POLLIN, 0};
    if (poll(&output, 1, 1000) < 0) return false;
    char buffer[4096];
    const ssize_t got = read(game.output_end, buffer, sizeof buffer);
    if (got > 0) game.output.append(buffer, static_cast<std::size_t>(got));
    // The game gone before the text: read nothing more.
    if (got <= 0 && (output.revents & POLLHUP) != 0) return false;
  }
  return true;
}

// The processor time the process has spent so far, user and system, in seconds (to the clock tick).
double CpuSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  // The fields after the command's name, which is in parentheses and may hold spaces: the 14th and 15th.
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::string field;
  long ticks = 0;
  for (int number = 3; number <= 15 && fields >> field; ++number) {
    if (number >= 14) ticks += std::stol(field);
  }
  return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct Ending {
  int status = 0;
  double took_ms = 0.0;       // from the close to the game's end
  double cpu_ms_after = 0.0;  // the processor time it spent in that while
};

// Closes `end` (the far side of the game's input, of its output, or of both) and waits for the game to
// end; the other far side stays open until then.
Ending CloseAndWait(Game& game, int end) {
  Ending ending;
  const double cpu_before = CpuSeconds(game.pid);
  const auto closed_at = std::chrono::steady_clock::now();
  close(end);
  const auto guard = closed_at + kGuard;
  rusage usage{};
  for (;;) {
    const pid_t ended = wait4(game.pid, &ending.status, WNOHANG, &usage);
    if (ended == game.pid) break;
    if (std::chrono::steady_clock::now() > guard) {
      ADD_FAILURE() << "the game went on after its terminal was closed, having spent "
                    << 1000.0 * (CpuSeconds(game.pid) - cpu_before) << " ms of processor time since";
      kill(game.pid, SIGKILL);
      wait4(game.pid, &ending.status, 0, &usage);
      break;
    }
    // Waiting on the process: the guard is only checked between polls of its state.
    usleep(1000);
  }
  ending.took_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - closed_at).count();
  const auto seconds = [](const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
  };
  ending.cpu_ms_after = 1000.0 * (seconds(usage.ru_utime) + seconds(usage.ru_stime) - cpu_before);
  for (int descriptor : {game.keys, game.output_end}) {
    if (descriptor != end) close(descriptor);
  }
  return ending;
}

// More processor time than this after the terminal was closed is a game that kept reading a terminal that
// was gone; ending itself (unwinding, the terminal restored, the speaker closed) takes a few ms even in a
// sanitizer build.
constexpr double kMostCpuMsAfterTheClose = 250.0;

TEST(LostTerminal, AClosedTerminalEndsTheGameAsAHangUp) {
  const struct {
    const char* name;
    bool controlling;
    bool hangup_ignored;
    Output output;
    bool reader_only;
  } cases[] = {
      {"the controlling terminal: the kernel's SIGHUP", true, false, Output::kSameTerminal, false},
      {"not the controlling terminal: no signal, the input ends", false, false, Output::kSameTerminal, false},
      {"SIGHUP ignored at start (nohup): the input ends", true, true, Output::kSameTerminal, false},
      {"the output's own terminal closed, the input still there: writes fail", false, false, Output::kOwnTerminal,
       false},
      {"the reader of the output's pipe gone: a broken pipe", true, false, Output::kPipe, true},
  };
  for (const char* front_end : kFrontEnds) {
    for (const auto& test : cases) {
      if (test.reader_only && std::string(front_end) == "--terminal") continue;
      SCOPED_TRACE(std::string(front_end) + ", " + test.name);
      GameSetup setup;
      setup.front_end = front_end;
      setup.controlling = test.controlling;
      setup.output = test.output;
      if (test.hangup_ignored) setup.ignored = {SIGHUP};
      Game game = Start(setup);
      ASSERT_GT(game.pid, 0);
      ASSERT_TRUE(WaitForText(game, "QUERES SOM?")) << "no first question";
      const Ending ending = CloseAndWait(game, game.output_end);
      std::printf("%s, %s: ended %.1f ms after the close, with %.1f ms of processor time\n", front_end, test.name,
                  ending.took_ms, ending.cpu_ms_after);
      ASSERT_TRUE(WIFSIGNALED(ending.status)) << "exit " << WEXITSTATUS(ending.status);
      EXPECT_EQ(WTERMSIG(ending.status), SIGHUP);
      EXPECT_LT(ending.cpu_ms_after, kMostCpuMsAfterTheClose);
    }
  }
}

TEST(LostTerminal, SignalsIgnoredAtStartStayIgnored) {
  for (const char* front_end : kFrontEnds) {
    SCOPED_TRACE(front_end);
    GameSetup setup;
    setup.front_end = front_end;
    setup.ignored = {SIGHUP, SIGQUIT};
    Game game = Start(setup);
    ASSERT_GT(game.pid, 0);
    ASSERT_TRUE(WaitForText(game, "QUERES SOM?")) << "no first question";
    ASSERT_EQ(kill(game.pid, SIGHUP), 0);
    ASSERT_EQ(kill(game.pid, SIGQUIT), 0);
    // The signals came before the key: a game that took either would end instead of asking the next question.
    const std::size_t asked_from = game.output.size();
    ASSERT_EQ(write(game.keys, "s", 1), 1);
    EXPECT_TRUE(WaitForText(game, "QUERES COR?", asked_from)) << "the game did not go on after SIGHUP and SIGQUIT";
    const Ending ending = CloseAndWait(game, game.keys);
    ASSERT_TRUE(WIFSIGNALED(ending.status)) << "exit " << WEXITSTATUS(ending.status);
    EXPECT_EQ(WTERMSIG(ending.status), SIGHUP);
  }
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
