// The title's slowest animation on the real devices: 1417 waits of 3 ms, a tone change and a one-cell
// change on each, through the real clock, the speaker on the sound library's disk driver and the terminal
// under tmux at 80 x 25. Prints the measured over nominal duration, the CPU time over wall time and the
// bytes written to the terminal per frame.

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/audio/open_speaker.hpp"
#include "platform/audio/silent_speaker.hpp"
#include "platform/real_clock.hpp"
#include "platform/terminal/terminal.hpp"
#include "platform/text_screen.hpp"
#include "shell/pc.hpp"
#ifdef PROBLEMAS_HAVE_SDL2
#include "platform/audio/sdl_speaker.hpp"
#endif

namespace {

constexpr int kWaits = 1417;
constexpr int kWaitMs = 3;

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Bytes this thread has written: the terminal output, since the audio thread does the disk writing.
long long ThreadBytesWritten() {
  std::ifstream io("/proc/thread-self/io");
  std::string key;
  long long value = 0;
  while (io >> key >> value) {
    if (key == "wchar:") return value;
  }
  return -1;
}

int Inside(const std::string& result_path) {
  using Steady = std::chrono::steady_clock;
  problemas::RealClock clock;
  std::string late_note = "no sound device";
  std::unique_ptr<problemas::Speaker> speaker;
#ifdef PROBLEMAS_HAVE_SDL2
  std::string error;
  auto sdl = problemas::SdlSpeaker::Open(clock, error);
  problemas::SdlSpeaker* sdl_device = sdl.get();
  if (sdl) speaker = std::move(sdl);
#endif
  if (!speaker) speaker = std::make_unique<problemas::SilentSpeaker>();
  std::string error_text;
  auto terminal = problemas::Terminal::Open(error_text);
  if (!terminal) {
    std::ofstream(result_path) << "error: " << error_text << "\n";
    return 1;
  }
  clock.SetSleeper(terminal.get());
  problemas::TextScreen screen;
  problemas::Pc pc({screen, *terminal, clock, *speaker, *terminal});
  for (int row = 0; row < 24; ++row) {
    pc.MoveTo(row, 0);
    pc.Write("The quick brown fox jumps over the lazy dog, and the dog does not mind it at all.");
  }
  pc.Delay(200);

  const long long bytes_before = ThreadBytesWritten();
  const double cpu_before = CpuSeconds();
  const auto wall_before = Steady::now();
  for (int i = 0; i < kWaits; ++i) {
    pc.PutCharAt(24, i % 80, static_cast<std::uint8_t>('A' + i % 26));
    pc.Tone(300.0 + (i % 40) * 25.0, kWaitMs);
  }
  const auto wall_after = Steady::now();
  const double cpu_after = CpuSeconds();
  const long long bytes_after = ThreadBytesWritten();
  pc.SpeakerOff();
  pc.Delay(100);
#ifdef PROBLEMAS_HAVE_SDL2
  if (sdl_device != nullptr) {
    late_note = std::to_string(sdl_device->LateEvents()) + " late, " + std::to_string(sdl_device->DroppedEvents()) +
                " dropped speaker events";
  }
#endif
  terminal->Close();

  const double wall = std::chrono::duration<double>(wall_after - wall_before).count();
  const double nominal = kWaits * kWaitMs / 1000.0;
  std::ofstream result(result_path);
  result << "waits: " << kWaits << " x " << kWaitMs << " ms, one cell and one tone change each\n";
  result << "measured / nominal duration: " << wall << " s / " << nominal << " s = " << wall / nominal << "\n";
  result << "CPU time: " << (cpu_after - cpu_before) << " s = " << 100.0 * (cpu_after - cpu_before) / wall
         << " % of wall time\n";
  result << "bytes written to the terminal per one-cell frame: "
         << static_cast<double>(bytes_after - bytes_before) / kWaits << "\n";
  result << "speaker: " << late_note << "\n";
  return 0;
}

int Outside(const char* self) {
  if (std::system("command -v tmux >/dev/null") != 0) {
    std::cerr << "terminal_bench needs tmux\n";
    return 1;
  }
  const std::string tag = std::to_string(getpid());
  const std::string result = "/tmp/problemas-bench-" + tag + ".txt";
  const std::string audio = "/tmp/problemas-bench-" + tag + ".raw";
  const std::string tmux = "tmux -L problemas-bench-" + tag + " -f /dev/null";
  std::remove(result.c_str());
  const std::string command = tmux + " new-session -d -s bench -x 80 -y 25 \"env LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=" +
                              "tmux-256color SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + audio + " " + self +
                              " --inside " + result + " 2>/dev/null\"";
  if (std::system(command.c_str()) != 0) return 1;
  int status = 1;
  for (int tenth = 0; tenth < 600; ++tenth) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::ifstream in(result);
    std::stringstream text;
    text << in.rdbuf();
    if (text.str().find("speaker:") != std::string::npos || text.str().find("error:") != std::string::npos) {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      std::cout << text.str();
      status = text.str().find("error:") == std::string::npos ? 0 : 1;
      break;
    }
  }
  std::system((tmux + " kill-server 2>/dev/null").c_str());
  std::remove(result.c_str());
  std::remove(audio.c_str());
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--inside") return Inside(argv[2]);
  return Outside(argv[0]);
}
