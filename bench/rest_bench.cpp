// The program at rest: a key wait, as at the menu (a screen of text, the cursor blinking after the prompt's
// cue), held for 10 s on the real devices, in the terminal under tmux and in the window on an Xvfb display,
// the speaker on a sound server: a PulseAudio of the benchmark's own with a null sink, or SDL's disk driver
// when PulseAudio cannot be started. For every thread of the process: its wake-ups a second (voluntary
// context switches) and its CPU time. The wait is ended by SIGTERM, as a player's kill would end it; the
// time from the signal to the wait's end is reported too. With the benchmark's own PulseAudio, the sound
// server's wake-ups and CPU over the same span (all its threads together). Then a tone ends the rest: how
// long the call took that opened the rested device again.
//
// Targets: the terminal's program thread at most 1 wake-up a second (it draws no blink: the terminal
// blinks its own cursor), the window's at most the cursor's 8.75 edges a second plus 1.
//
// Usage: rest_bench [terminal|window]   (default both, about 20 s each)

#include <dirent.h>
#include <sys/syscall.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <vector>

#include "bench_support.hpp"
#include "pc/pc.hpp"
#include "platform/real/ending_signals.hpp"
#include "platform/real/real_clock.hpp"
#include "platform/terminal/terminal.hpp"
#include "platform/text_screen.hpp"

#ifdef PROBLEMAS_HAVE_WINDOW
#include "platform/window/window.hpp"
#endif

namespace {

using Steady = std::chrono::steady_clock;

constexpr int kRestS = 10;
constexpr double kTerminalTarget = 1.0;
constexpr double kWindowTarget = 8.75 + 1.0;
constexpr int kRunTimeoutS = 60;
// The count starts this far into the wait: the prompt's beep played, the sound device rested after its
// silence (SdlSpeaker::kRestSilentMs, counted in the samples it rendered, which in the terminal start up
// to 2 s late) and the sound server's sink suspended after it (1 s).
constexpr std::chrono::milliseconds kLeadIn{5000};
constexpr const char* kServerPidVariable = "PROBLEMAS_REST_SERVER_PID";

struct ThreadCounts {
  std::string name;
  long long wakeups = 0;
  double cpu_s = 0.0;
};

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every thread of a process (this one by default) but the calling one, by id: its name, voluntary switches
// and CPU time.
std::map<long, ThreadCounts> CountThreads(const std::string& process = "self") {
  std::map<long, ThreadCounts> counts;
  const long self = static_cast<long>(syscall(SYS_gettid));
  std::error_code gone;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/" + process + "/task", gone)) {
    const long tid = std::stol(entry.path().filename().string());
    if (tid == self) continue;
    ThreadCounts thread;
    thread.name = ReadWhole(entry.path() / "comm");
    if (!thread.name.empty() && thread.name.back() == '\n') thread.name.pop_back();
    std::istringstream status(ReadWhole(entry.path() / "status"));
    std::string key;
    while (status >> key) {
      if (key == "voluntary_ctxt_switches:") status >> thread.wakeups;
    }
    // utime and stime are the 14th and 15th fields, counted after the name's closing parenthesis.
    const std::string stat = ReadWhole(entry.path() / "stat");
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    long long ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
      if (i >= 14) ticks += std::stoll(field);
    }
    thread.cpu_s = static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
    counts[tid] = thread;
  }
  return counts;
}

// Watches the key wait from a thread of its own: counts every other thread at the start and after the
// rest, then sends SIGTERM, which the wait must answer at once. The sound server too, when its process id
// is in the environment.
class RestWatch {
 public:
  RestWatch()
      : thread_([this] {
          std::this_thread::sleep_for(kLeadIn);
          before_ = CountThreads();
          server_before_ = CountServer();
          const auto start = Steady::now();
          std::this_thread::sleep_for(std::chrono::seconds(kRestS));
          after_ = CountThreads();
          server_after_ = CountServer();
          seconds_ = std::chrono::duration<double>(Steady::now() - start).count();
          signalled_ = Steady::now();
          kill(getpid(), SIGTERM);
        }) {}
  void Join() { thread_.join(); }
  void Write(std::ostream& out, const Steady::time_point& ended) const {
    out << "seconds " << seconds_ << "\n";
    out << "ending_ms " << std::chrono::duration<double, std::milli>(ended - signalled_).count() << "\n";
    for (const auto& [tid, last] : after_) {
      const auto first = before_.find(tid);
      const long long wakeups = last.wakeups - (first == before_.end() ? 0 : first->second.wakeups);
      const double cpu = last.cpu_s - (first == before_.end() ? 0.0 : first->second.cpu_s);
      out << "thread " << (tid == getpid() ? "main" : last.name) << " " << static_cast<double>(wakeups) / seconds_
          << " " << 100.0 * cpu / seconds_ << "\n";
    }
    if (server_after_.empty()) return;
    long long wakeups = 0;
    double cpu = 0.0;
    for (const auto& [tid, last] : server_after_) {
      const auto first = server_before_.find(tid);
      wakeups += last.wakeups - (first == server_before_.end() ? 0 : first->second.wakeups);
      cpu += last.cpu_s - (first == server_before_.end() ? 0.0 : first->second.cpu_s);
    }
    out << "server " << static_cast<double>(wakeups) / seconds_ << " " << 100.0 * cpu / seconds_ << "\n";
  }

 private:
  static std::map<long, ThreadCounts> CountServer() {
    const char* pid = std::getenv(kServerPidVariable);
    return pid == nullptr ? std::map<long, ThreadCounts>{} : CountThreads(pid);
  }

  std::map<long, ThreadCounts> before_;
  std::map<long, ThreadCounts> after_;
  std::map<long, ThreadCounts> server_before_;
  std::map<long, ThreadCounts> server_after_;
  double seconds_ = 0.0;
  Steady::time_point signalled_;
  std::thread thread_;
};

// The menu's moment: a screen of text, the cue, and a key wait until the watch's SIGTERM ends it. frames,
// when the front end counts them, tells the frames it has drawn so far.
void RestAtKeyWait(problemas::Pc& pc, problemas::bench::BenchSpeaker& speaker, const std::string& result_path,
                   const std::function<std::uint64_t()>& frames = {}) {
  for (int row = 2; row < 20; row += 2) {
    pc.MoveTo(row, 10);
    pc.Write("1 - Travessia   2 - Divisao   3 - Cavalos   4 - Rainhas");
  }
  pc.MoveTo(22, 10);
  pc.Write("Escolha: ");
  pc.PromptBeep();
  const std::uint64_t frames_before = frames ? frames() : 0;
  RestWatch watch;
  Steady::time_point ended;
  try {
    pc.WaitKey();
  } catch (const problemas::EndingSignalArrived&) {
    ended = Steady::now();
  }
  const std::uint64_t frames_drawn = frames ? frames() - frames_before : 0;
  watch.Join();
  problemas::bench::ResultFile result_file(result_path);
  std::ostream& out = result_file.Out();
  if (ended == Steady::time_point{}) {
    out << "error: the key wait ended without the signal\n";
    return;
  }
  out << "speaker " << (speaker.HasSound() ? "on" : "none") << "\n";
#ifdef PROBLEMAS_HAVE_SDL2
  if (problemas::SdlSpeaker* sdl = speaker.Sdl()) {
    // The tone that ends the rest, as a key's click would.
    const std::uint64_t rests = sdl->Rests();
    const auto calling = Steady::now();
    sdl->Sound(400);
    const double call_ms = std::chrono::duration<double, std::milli>(Steady::now() - calling).count();
    sdl->NoSound();
    out << "speaker_rests " << rests << "\n";
    out << "first_tone_call_ms " << call_ms << "\n";
    out << "device_opening_ms " << std::chrono::duration<double, std::milli>(sdl->LastWakeTime()).count() << "\n";
  }
#endif
  // Drawn over the watch's whole span, the lead-in before its count included.
  if (frames) out << "frames_drawn " << frames_drawn << "\n";
  watch.Write(out, ended);
}

int InsideTerminal(const std::string& result_path) {
  problemas::RealClock clock;
  problemas::bench::BenchSpeaker speaker(clock);
  std::string error;
  auto terminal = problemas::Terminal::Open(error);
  if (!terminal) {
    problemas::bench::ResultFile(result_path).Out() << "error: " << error << "\n";
    return 1;
  }
  clock.SetSleeper(terminal.get());
  problemas::TextScreen screen;
  problemas::Pc pc({screen, *terminal, clock, speaker.Get(), *terminal});
  RestAtKeyWait(pc, speaker, result_path);
  terminal->Close();
  return 0;
}

#ifdef PROBLEMAS_HAVE_WINDOW
int InsideWindow(const std::string& result_path) {
  problemas::RealClock clock;
  problemas::bench::BenchSpeaker speaker(clock);
  std::string error;
  auto window = problemas::Window::Open(problemas::WindowOptions{}, error);
  if (!window) {
    problemas::bench::ResultFile(result_path).Out() << "error: " << error << "\n";
    return 1;
  }
  clock.SetSleeper(window.get());
  problemas::TextScreen screen;
  problemas::Pc pc({screen, *window, clock, speaker.Get(), *window});
  pc.SetColour(7);
  pc.Delay(500);  // the window mapped and settled
  RestAtKeyWait(pc, speaker, result_path, [&] { return window->FramesShown(); });
  window->Close();
  return 0;
}
#endif

// A PulseAudio of the benchmark's own, in a private runtime folder, its only sink a null one; gone with
// the object. It suspends its sink when no stream plays, as a desktop's does (there after 5 s, here 1 s to
// keep the run short): the server's own figures then tell whether the program's stream let it rest.
class NullSinkServer {
 public:
  bool Start() {
    char folder[] = "/tmp/problemas-rest-pulse-XXXXXX";
    if (mkdtemp(folder) == nullptr) return false;
    folder_ = folder;
    const std::string command =
        "cd " + folder_ + " && env HOME=" + folder_ + " XDG_RUNTIME_DIR=" + folder_ +
        " pulseaudio -n --daemonize=yes --exit-idle-time=-1 --disallow-exit "
        "-L module-native-protocol-unix -L 'module-null-sink sink_name=rest' -L 'module-suspend-on-idle timeout=1' "
        ">/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return false;
    started_ = true;
    // The daemon is ready once its socket answers.
    for (int tenth = 0; tenth < 50; ++tenth) {
      if (std::system(("env PULSE_SERVER=" + Server() + " pactl info >/dev/null 2>&1").c_str()) == 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }
  std::string Server() const { return "unix:" + folder_ + "/pulse/native"; }
  std::string Pid() const {
    std::string pid = ReadWhole(folder_ + "/pulse/pid");
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
    return pid;
  }
  ~NullSinkServer() {
    if (started_) {
      const std::string pid_text = ReadWhole(folder_ + "/pulse/pid");
      if (!pid_text.empty()) kill(static_cast<pid_t>(std::stol(pid_text)), SIGTERM);
    }
    if (!folder_.empty()) {
      std::error_code ignored;
      std::filesystem::remove_all(folder_, ignored);
    }
  }

 private:
  std::string folder_;
  bool started_ = false;
};

// Prints one run's figures; true when the program's thread met its target.
bool Report(const std::string& front_end, const std::string& figures, double target) {
  std::istringstream in(figures);
  std::string line;
  double main_wakeups = -1.0;
  double frames = -1.0;
  double seconds = 0.0;
  std::printf("%s at rest:\n", front_end.c_str());
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string key;
    words >> key;
    if (key == "thread") {
      std::string name;
      double wakeups = 0.0;
      double cpu = 0.0;
      words >> name >> wakeups >> cpu;
      std::printf("  thread %-16s %8.2f wake-ups/s %7.3f %% CPU\n", name.c_str(), wakeups, cpu);
      if (name == "main") main_wakeups = wakeups;
    } else if (key == "server") {
      double wakeups = 0.0;
      double cpu = 0.0;
      words >> wakeups >> cpu;
      std::printf("  sound server     %8.2f wake-ups/s %7.3f %% CPU (all its threads)\n", wakeups, cpu);
    } else {
      if (key == "frames_drawn") words >> frames;
      if (key == "seconds") words >> seconds;
      std::printf("  %s\n", line.c_str());
    }
  }
  // A drawing on X11 waits once more, for the server's answer to the library's sync after the picture is
  // put: one wake-up and one round trip per frame is this front end's floor.
  if (frames > 0.0 && seconds > 0.0) {
    const double frames_a_second = frames / (seconds + std::chrono::duration<double>(kLeadIn).count());
    std::printf("  frames drawn %.2f a second; program thread's switches per frame %.2f\n", frames_a_second,
                main_wakeups / frames_a_second);
  }
  const bool met = main_wakeups >= 0.0 && main_wakeups <= target;
  std::printf("  program thread %.2f wake-ups/s (target <= %.2f): %s\n", main_wakeups, target, met ? "met" : "MISSED");
  return met;
}

int Outside(bool terminal, bool window) {
  NullSinkServer server;
  std::string sound = "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null";
  if (server.Start()) {
    sound =
        "SDL_AUDIODRIVER=pulseaudio PULSE_SERVER=" + server.Server() + " " + kServerPidVariable + "=" + server.Pid();
    std::printf("speaker on a PulseAudio null sink of the benchmark's own\n");
  } else {
    std::printf("PulseAudio did not start: the speaker on SDL's disk driver\n");
  }
  bool met = true;
  if (terminal) {
    std::string figures;
    const bool ran = problemas::bench::RunInsideTmux(kRunTimeoutS, figures, sound);
    met = ran && Report("terminal (tmux 80 x 25)", figures, kTerminalTarget) && met;
    if (!ran) std::fprintf(stderr, "terminal: %s", figures.c_str());
  }
#ifdef PROBLEMAS_HAVE_WINDOW
  if (window) {
    std::string figures;
    const bool ran = problemas::bench::RunOnXvfb("--inside-window", "", sound, kRunTimeoutS, figures);
    met = ran && Report("window (Xvfb)", figures, kWindowTarget) && met;
    if (!ran) std::fprintf(stderr, "window: %s", figures.c_str());
  }
#else
  if (window) std::printf("this build has no window\n");
#endif
  return met ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--inside") return InsideTerminal(argv[2]);
#ifdef PROBLEMAS_HAVE_WINDOW
  if (argc == 3 && std::string(argv[1]) == "--inside-window") return InsideWindow(argv[2]);
#endif
  const std::string which = argc >= 2 ? argv[1] : "";
  if (!which.empty() && which != "terminal" && which != "window") {
    std::fprintf(stderr, "usage: rest_bench [terminal|window]\n");
    return 2;
  }
  return Outside(which != "window", which != "terminal");
}
