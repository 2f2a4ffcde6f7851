// The built program's start in a terminal, as a player meets it: from its start to the first screen's
// bytes (the opening page's credit line) on a pseudo-terminal of 100 x 30, with a sound card (the sound
// library's disk driver) and with none that opens (ALSA asked for a device that is not there, as on a
// machine without a card). Each start is its own program, ended by SIGTERM once its screen has come.
// Prints the median, least and most of each.
//
// Usage: start_bench [starts] [game]   (default 20 starts of ../problemas beside this benchmark)

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

using Steady = std::chrono::steady_clock;

constexpr const char* kFirstScreen = "TelBrix";
constexpr int kGuardSeconds = 10;

// One start: milliseconds to the first screen, or nothing when it did not come within the guard.
std::optional<double> TimeOneStart(const std::string& game, const std::vector<std::string>& environment) {
  const int primary = posix_openpt(O_RDWR | O_NOCTTY);
  if (primary < 0 || grantpt(primary) != 0 || unlockpt(primary) != 0) return std::nullopt;
  winsize size{};
  size.ws_row = 30;
  size.ws_col = 100;
  const std::string secondary_name = ptsname(primary);
  const auto started = Steady::now();
  const pid_t child = fork();
  if (child == 0) {
    setsid();
    const int secondary = open(secondary_name.c_str(), O_RDWR);
    ioctl(secondary, TIOCSCTTY, 0);
    ioctl(secondary, TIOCSWINSZ, &size);
    dup2(secondary, STDIN_FILENO);
    dup2(secondary, STDOUT_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDERR_FILENO);
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    for (const std::string& assignment : environment) putenv(const_cast<char*>(assignment.c_str()));
    execl(game.c_str(), game.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  std::string seen;
  std::optional<double> result;
  const auto give_up = started + std::chrono::seconds(kGuardSeconds);
  while (!result && Steady::now() < give_up) {
    pollfd output{primary, POLLIN, 0};
    if (poll(&output, 1, 100) <= 0) continue;
    char buffer[4096];
    const ssize_t got = read(primary, buffer, sizeof buffer);
    if (got <= 0) break;
    seen.append(buffer, static_cast<std::size_t>(got));
    if (seen.find(kFirstScreen) != std::string::npos) {
      result = std::chrono::duration<double, std::milli>(Steady::now() - started).count();
    }
  }
  kill(child, SIGTERM);
  // The terminal is read to its end, so that the game's last writes never block it.
  for (char buffer[4096]; read(primary, buffer, sizeof buffer) > 0;) {
  }
  waitpid(child, nullptr, 0);
  close(primary);
  return result;
}

void Report(const std::string& label, const std::string& game, int starts,
            const std::vector<std::string>& environment) {
  std::vector<double> times;
  for (int i = 0; i < starts; ++i) {
    if (auto time = TimeOneStart(game, environment)) times.push_back(*time);
  }
  std::cout << label << ": ";
  if (times.empty()) {
    std::cout << "no first screen in " << starts << " starts\n";
    return;
  }
  std::sort(times.begin(), times.end());
  std::printf("median %.1f ms, least %.1f, most %.1f (%zu of %d starts)\n", times[times.size() / 2], times.front(),
              times.back(), times.size(), starts);
}

}  // namespace

int main(int argc, char** argv) {
  const int starts = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  const std::string game =
      argc > 2 ? argv[2]
               : (std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "problemas").string();
  if (access(game.c_str(), X_OK) != 0) {
    std::cerr << "error: no game at " << game << "\n";
    return 1;
  }
  std::cout << "start to the first screen, " << game << "\n";
  Report("with a sound card (the disk driver)", game, starts, {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=/dev/null"});
  Report("with no card that opens", game, starts, {"SDL_AUDIODRIVER=alsa", "AUDIODEV=problemas-no-such-device"});
  return 0;
}
