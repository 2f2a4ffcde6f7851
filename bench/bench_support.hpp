#pragma once
// What the benchmarks measure with: CPU time, the bytes the terminal is sent, the real speaker with its
// count of late events, and a run of the program itself on the real terminal inside tmux at 80 x 25.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/audio/silent_speaker.hpp"
#include "platform/keyboard.hpp"
#include "platform/real/real_clock.hpp"
#include "platform/speaker.hpp"
#ifdef PROBLEMAS_HAVE_SDL2
#include "platform/audio/sdl_speaker.hpp"
#endif

extern char** environ;

namespace problemas::bench {

inline double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

// User and system time of the whole process, the audio thread included.
inline double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

// User and system time of the calling thread only: the program's own work without the audio thread's.
inline double ThreadCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

// Bytes the calling thread has written. On the program's thread that is the terminal output alone: the
// sound library's disk driver writes from its own audio thread, and standard error goes to /dev/null.
inline long long ThreadBytesWritten() {
  std::ifstream io("/proc/thread-self/io");
  std::string key;
  long long value = 0;
  while (io >> key >> value) {
    if (key == "wchar:") return value;
  }
  return -1;
}

// One reading of the clocks (and of the bytes the calling thread wrote, for the terminal benchmarks).
struct Reading {
  std::chrono::steady_clock::time_point wall;
  double cpu_s = 0.0;
  double thread_cpu_s = 0.0;
  long long bytes = 0;
};

inline Reading ReadNow() {
  Reading reading;
  reading.bytes = ThreadBytesWritten();
  reading.cpu_s = CpuSeconds();
  reading.thread_cpu_s = ThreadCpuSeconds();
  reading.wall = std::chrono::steady_clock::now();
  return reading;
}

// The title's key read ends the measurement: it takes the readings and answers with a space at once, so
// that no one has to press a key.
class KeyReadStop final : public Keyboard {
 public:
  explicit KeyReadStop(const RealClock& clock) : clock_(clock) {}
  std::uint8_t ReadByte() override {
    if (reads_++ == 0) {
      at_read_ = ReadNow();
      behind_ms_ = std::chrono::duration<double, std::milli>(at_read_.wall - clock_.Due()).count();
    }
    return ' ';
  }
  int Reads() const { return reads_; }
  const Reading& AtRead() const { return at_read_; }
  // How long after the clock's due moment the read came.
  double BehindMs() const { return behind_ms_; }

 private:
  const RealClock& clock_;
  int reads_ = 0;
  Reading at_read_;
  double behind_ms_ = 0.0;
};

// What every title benchmark reports of its run, from the start to the title's key read.
inline void WriteTitleFigures(std::ostream& out, const Reading& start, const KeyReadStop& keys) {
  const Reading& end = keys.AtRead();
  out.precision(17);
  out << "measured_ms " << std::chrono::duration<double, std::milli>(end.wall - start.wall).count() << "\n";
  out << "behind_ms " << keys.BehindMs() << "\n";
  out << "cpu_ms " << (end.cpu_s - start.cpu_s) * 1000.0 << "\n";
  out << "thread_cpu_ms " << (end.thread_cpu_s - start.thread_cpu_s) * 1000.0 << "\n";
}

// The real speaker: the sound card (the disk driver under the benchmarks) when the build has it and it
// opens, silence otherwise.
class BenchSpeaker {
 public:
  explicit BenchSpeaker(const RealClock& clock) {
#ifdef PROBLEMAS_HAVE_SDL2
    std::string error;
    auto sdl = SdlSpeaker::Open(clock, error);
    sdl_ = sdl.get();
    if (sdl) speaker_ = std::move(sdl);
#else
    (void)clock;
#endif
    if (!speaker_) speaker_ = std::make_unique<SilentSpeaker>();
  }

  Speaker& Get() { return *speaker_; }
  bool HasSound() const { return sdl_ != nullptr; }
#ifdef PROBLEMAS_HAVE_SDL2
  SdlSpeaker* Sdl() const { return sdl_; }
#endif
  long long LateEvents() const {
#ifdef PROBLEMAS_HAVE_SDL2
    if (sdl_ != nullptr) return static_cast<long long>(sdl_->LateEvents());
#endif
    return -1;
  }
  long long DroppedEvents() const {
#ifdef PROBLEMAS_HAVE_SDL2
    if (sdl_ != nullptr) return static_cast<long long>(sdl_->DroppedEvents());
#endif
    return -1;
  }
  // "n late, m dropped speaker events", or why there are none to count.
  std::string Note() const {
    if (sdl_ == nullptr) return "no sound device";
    return std::to_string(LateEvents()) + " late, " + std::to_string(DroppedEvents()) + " dropped speaker events";
  }

 private:
#ifdef PROBLEMAS_HAVE_SDL2
  SdlSpeaker* sdl_ = nullptr;
#else
  void* sdl_ = nullptr;
#endif
  std::unique_ptr<Speaker> speaker_;
};

// The part of a benchmark that runs inside tmux writes its figures through this: they appear at the path
// all at once, when the file is closed, so the waiting side never reads half of them.
class ResultFile {
 public:
  explicit ResultFile(std::string path) : path_(std::move(path)), part_(path_ + ".part"), out_(part_) {}
  ~ResultFile() {
    out_.close();
    std::rename(part_.c_str(), path_.c_str());
  }
  ResultFile(const ResultFile&) = delete;
  ResultFile& operator=(const ResultFile&) = delete;
  std::ostream& Out() { return out_; }

 private:
  std::string path_;
  std::string part_;
  std::ofstream out_;
};

// Runs this same program as `<program> --inside <result file>` on a tmux terminal of 80 x 25 with a UTF-8
// locale and the speaker on the sound library's disk driver (or where sound_environment, a list of
// VAR=value words, sends it), and gives back what it wrote to the result file. False, with the reason in
// the text, when there is no tmux, or the run ends without figures or takes longer than timeout_s.
inline bool RunInsideTmux(int timeout_s, std::string& figures, const std::string& sound_environment = "") {
  const std::string self = std::filesystem::canonical("/proc/self/exe").string();
  if (std::system("command -v tmux >/dev/null") != 0) {
    figures = "error: this benchmark needs tmux\n";
    return false;
  }
  const std::string tag = std::to_string(getpid());
  const std::string result = "/tmp/problemas-bench-" + tag + ".txt";
  const std::string audio = "/tmp/problemas-bench-" + tag + ".raw";
  const std::string tmux = "tmux -L problemas-bench-" + tag + " -f /dev/null";
  std::remove(result.c_str());
  const std::string command =
      tmux + " new-session -d -s bench -x 80 -y 25 \"env LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=" + "tmux-256color " +
      (sound_environment.empty() ? "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + audio : sound_environment) + " " + self +
      " --inside " + result + " 2>/dev/null\"";
  if (std::system(command.c_str()) != 0) {
    figures = "error: tmux did not start\n";
    return false;
  }
  const auto session_alive = [&] { return std::system((tmux + " has-session -t bench 2>/dev/null").c_str()) == 0; };
  bool done = false;
  figures = "error: no figures within " + std::to_string(timeout_s) + " s\n";
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_s);
  for (int tenth = 1; std::chrono::steady_clock::now() < give_up; ++tenth) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::ifstream in(result);
    if (in) {
      std::stringstream text;
      text << in.rdbuf();
      figures = text.str();
      done = figures.find("error:") == std::string::npos;
      // Let the program end on its own, its terminal restored, before the server goes.
      for (int wait = 0; wait < 20 && session_alive(); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
      break;
    }
    // The session ends with the program; without a result file by then, it ended without figures. Asked
    // once a second only, so that the asking costs the measured program next to nothing.
    if (tenth % 10 == 0 && !session_alive() && !std::ifstream(result)) {
      figures = "error: the benchmark ended without figures\n";
      break;
    }
  }
  std::system((tmux + " kill-server 2>/dev/null").c_str());
  std::remove(result.c_str());
  std::remove((result + ".part").c_str());
  std::remove(audio.c_str());
  return done;
}

// An Xvfb display of the benchmark's own, 1280 x 1024, on the first free display number; gone with the object.
class Xvfb {
 public:
  bool Start(std::string& display) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) return false;
    const std::string fd = std::to_string(pipe_ends[1]);
    const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen", "0",
                          "1280x1024x24", "-nolisten",  "tcp",      nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipe_ends[1]);
    if (spawned != 0) {
      close(pipe_ends[0]);
      pid_ = 0;
      return false;
    }
    std::string number;
    char c = 0;
    while (read(pipe_ends[0], &c, 1) == 1 && c != '\n') number += c;
    close(pipe_ends[0]);
    display = ":" + number;
    return !number.empty();
  }
  ~Xvfb() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }

 private:
  pid_t pid_ = 0;
};

// Runs this same program as `<program> <inside> <result file><arguments>` on an Xvfb display of its own,
// with the environment's VAR=value words (the speaker on the disk driver, unless they say otherwise), and
// gives back what it wrote to the result file. False, with the reason in the text, when Xvfb does not
// start, or the run ends without figures or takes longer than timeout_s.
inline bool RunOnXvfb(const std::string& inside, const std::string& arguments, const std::string& environment,
                      int timeout_s, std::string& figures) {
  Xvfb xvfb;
  std::string display;
  if (!xvfb.Start(display)) {
    figures = "error: Xvfb did not start (apt-get install xvfb)\n";
    return false;
  }
  const std::string self = std::filesystem::canonical("/proc/self/exe").string();
  const std::string tag = std::to_string(getpid());
  const std::string result = "/tmp/problemas-xvfb-bench-" + tag + ".txt";
  const std::string audio = "/tmp/problemas-xvfb-bench-" + tag + ".raw";
  std::remove(result.c_str());
  const std::string command = "env DISPLAY=" + display + " SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + audio + " " +
                              environment + " timeout " + std::to_string(timeout_s) + " " + self + " " + inside + " " +
                              result + arguments + " </dev/null >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream in(result);
  std::stringstream text;
  text << in.rdbuf();
  figures = in ? text.str() : "error: the run ended without figures (status " + std::to_string(status) + ")\n";
  std::remove(result.c_str());
  std::remove(audio.c_str());
  return figures.find("error:") == std::string::npos;
}

}  // namespace problemas::bench
