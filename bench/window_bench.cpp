// The whole title sequence in the window, as the player meets it: the real clock, the window on an Xvfb
// display of its own (1280 x 1024, the window opened as large as fits, 4:3) and the speaker on the sound
// library's disk driver. Measured from its start to the final key read, due after 17848 ms (17748 ms of
// animation and the key wait's 100 ms cue): the measured over nominal duration, the CPU time of the process
// and of the program's own thread, the frames drawn on the window and the time each took (median, worst);
// then 5 s of a key wait, the cursor blinking, and its CPU time.
//
// Usage: window_bench [runs] [--square-pixels] [--scale N]   (default 1 run, about 25 s each)

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench_support.hpp"

#ifdef PROBLEMAS_HAVE_WINDOW
#include <SDL.h>

#include "pc/pc.hpp"
#include "platform/keyboard.hpp"
#include "platform/real/real_clock.hpp"
#include "platform/text_screen.hpp"
#include "platform/window/window.hpp"
#include "title/title_sequence.hpp"
#endif

namespace {

#ifdef PROBLEMAS_HAVE_WINDOW
using Steady = std::chrono::steady_clock;

constexpr double kNominalMs = 17748.0 + 100.0;
// Against 17848 ms this allows about 17865.8 ms.
constexpr double kTargetRatio = 1.001;
// CPU targets are percentages of wall time: 3 % of the title is about 535 ms, 0.5 % of the 5 s key
// wait is 25 ms.
constexpr double kTitleCpuTarget = 3.0;
constexpr double kKeyWaitCpuTarget = 0.5;
constexpr int kKeyWaitMs = 5000;
constexpr int kRunTimeoutS = 90;

// The title reads its key from the stop keyboard, which answers at once; the later key wait reads
// from the window itself. Figures are written only after the window is closed, so writing them is
// not measured.
int Inside(const std::string& result_path, const problemas::WindowOptions& options) {
  problemas::RealClock clock;
  problemas::bench::BenchSpeaker speaker(clock);
  std::string error;
  auto window = problemas::Window::Open(options, error);
  if (!window) {
    // The temporary is destroyed at the end of this statement, which moves the error text to its
    // final path before the return.
    problemas::bench::ResultFile(result_path).Out() << "error: " << error << "\n";
    return 1;
  }
  clock.SetSleeper(window.get());
  problemas::TextScreen screen;
  problemas::bench::KeyReadStop keys(clock);
  problemas::Pc pc({screen, keys, clock, speaker.Get(), *window});
  pc.SetColour(7);
  pc.Delay(500);  // the window mapped and settled before the measurement
  // Both counts are taken here so that frames drawn while the window opened and settled can be
  // left out.
  const std::uint64_t frames_before = window->FramesShown();
  const std::size_t times_before = window->FrameTimes().size();

  const problemas::bench::Reading start = problemas::bench::ReadNow();
  clock.Resync();
  problemas::TitleSequence(pc);
  const std::uint64_t frames = window->FramesShown() - frames_before;
  // A copy of the title's own frame times, taken before the delay and the key wait can add more;
  // it is sorted later.
  std::vector<std::chrono::nanoseconds> times(window->FrameTimes().begin() + static_cast<long>(times_before),
                                              window->FrameTimes().end());
  // Gives the last speaker events time to reach the sound card before the late ones are counted.
  // The title's time and CPU figures ended at its key read, so this delay is not in them.
  pc.Delay(200);
  const long long late = speaker.LateEvents();

  // A key wait: nothing but the cursor's blink until a key comes, typed by another thread after 5 s.
  window->Present(screen);
  // The read below blocks this thread, so the key has to come from another one. SDL's event queue
  // accepts a push from any thread.
  std::thread typist([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(kKeyWaitMs));
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.text[0] = 'x';
    SDL_PushEvent(&event);
  });
  const problemas::bench::Reading wait_start = problemas::bench::ReadNow();
  const std::uint64_t wait_frames_before = window->FramesShown();
  const std::uint8_t key = window->ReadByte();
  const problemas::bench::Reading wait_end = problemas::bench::ReadNow();
  const std::uint64_t wait_frames = window->FramesShown() - wait_frames_before;
  // A thread still joinable when destroyed would terminate the program; joining also ensures the
  // push is over before the window closes.
  typist.join();
  const std::string renderer = window->VideoDriver();
  const problemas::PixelSize output = window->OutputSize();
  window->Close();

  problemas::bench::ResultFile result_file(result_path);
  std::ostream& out = result_file.Out();
  // The end reading is taken at the first key read, so without one there are no title figures. A
  // key other than x means that something else ended the wait.
  if (keys.Reads() != 1 || key != 'x') {
    out << "error: the title read " << keys.Reads() << " keys, the key wait got " << int{key} << "\n";
    return 1;
  }
  // Sorted, the middle element is the median and the last the worst. With an even count the upper
  // middle is taken: index 2 of 4.
  std::sort(times.begin(), times.end());
  problemas::bench::WriteTitleFigures(out, start, keys);
  out << "frames " << frames << "\n";
  out << "frame_median_ms "
      << (times.empty() ? 0.0 : std::chrono::duration<double, std::milli>(times[times.size() / 2]).count()) << "\n";
  out << "frame_worst_ms " << (times.empty() ? 0.0 : std::chrono::duration<double, std::milli>(times.back()).count())
      << "\n";
  // -1 when there is no sound device.
  out << "late_events " << late << "\n";
  out << "wait_ms " << std::chrono::duration<double, std::milli>(wait_end.wall - wait_start.wall).count() << "\n";
  out << "wait_cpu_ms " << (wait_end.cpu_s - wait_start.cpu_s) * 1000.0 << "\n";
  out << "wait_thread_cpu_ms " << (wait_end.thread_cpu_s - wait_start.thread_cpu_s) * 1000.0 << "\n";
  out << "wait_frames " << wait_frames << "\n";
  out << "output " << output.width << "x" << output.height << " on " << renderer << "\n";
  return 0;
}

// Works by line because the output line holds text: "output 1280x960 on x11" gives "1280x960 on
// x11", the 7 skipped characters being the key and its space. Other lines count only if their
// second word is a number.
std::map<std::string, double> Parse(const std::string& figures, std::string& output) {
  std::map<std::string, double> values;
  std::istringstream in(figures);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string key;
    words >> key;
    if (key == "output") {
      output = line.substr(7);
      continue;
    }
    double value = 0.0;
    if (words >> value) values[key] = value;
  }
  return values;
}

bool RunOnce(const std::string& options, std::string& figures) {
  return problemas::bench::RunOnXvfb("--inside", options, "", kRunTimeoutS, figures);
}

// A failed run is reported and the rest still go ahead, but the verdict is then withheld and 1
// returned.
int Outside(int runs, const std::string& options) {
  std::printf("title sequence in the window under Xvfb%s, nominal %.0f ms to the key read; then a %d ms key wait\n",
              options.c_str(), kNominalMs, kKeyWaitMs);
  std::printf("%3s %11s %9s %8s %8s %7s %10s %7s %9s %9s %5s %10s %8s %7s %s\n", "run", "measured ms", "ratio",
              "late ms", "cpu ms", "cpu %", "thread ms", "frames", "median ms", "worst ms", "late", "wait cpu %",
              "thread %", "w.frames", "window");
  double worst_ratio = 0.0;
  double worst_cpu = 0.0;
  double worst_wait_cpu = 0.0;
  bool all_ran = true;
  for (int run = 1; run <= runs; ++run) {
    std::string figures;
    if (!RunOnce(options, figures)) {
      std::fprintf(stderr, "run %d: %s", run, figures.c_str());
      all_ran = false;
      continue;
    }
    std::string output;
    // A figure absent from the text reads as 0 through the map's operator[].
    auto f = Parse(figures, output);
    const double ratio = f["measured_ms"] / kNominalMs;
    const double cpu = 100.0 * f["cpu_ms"] / f["measured_ms"];
    // The key wait is judged on the program's own thread, the window's work; the speaker's thread, which
    // renders silence as long as the device is open, is in the process figure beside it.
    const double wait_cpu = 100.0 * f["wait_thread_cpu_ms"] / f["wait_ms"];
    const double wait_process_cpu = 100.0 * f["wait_cpu_ms"] / f["wait_ms"];
    worst_ratio = std::max(worst_ratio, ratio);
    worst_cpu = std::max(worst_cpu, cpu);
    worst_wait_cpu = std::max(worst_wait_cpu, wait_cpu);
    std::printf("%3d %11.2f %9.6f %8.3f %8.1f %7.3f %10.1f %7.0f %9.3f %9.3f %5.0f %10.3f %8.3f %7.0f %s\n", run,
                f["measured_ms"], ratio, f["behind_ms"], f["cpu_ms"], cpu, f["thread_cpu_ms"], f["frames"],
                f["frame_median_ms"], f["frame_worst_ms"], f["late_events"], wait_process_cpu, wait_cpu,
                f["wait_frames"], output.c_str());
  }
  if (!all_ran) return 1;
  // Each worst value may come from a different run; all three must meet their targets.
  const bool met = worst_ratio <= kTargetRatio && worst_cpu < kTitleCpuTarget && worst_wait_cpu < kKeyWaitCpuTarget;
  std::printf(
      "worst measured / nominal %.6f (target <= %.3f), title CPU %.2f %% (< %.1f), key wait CPU of the program's "
      "thread %.3f %% (< %.1f): %s\n",
      worst_ratio, kTargetRatio, worst_cpu, kTitleCpuTarget, worst_wait_cpu, kKeyWaitCpuTarget, met ? "met" : "MISSED");
  return met ? 0 : 1;
}
#endif

}  // namespace

int main(int argc, char** argv) {
#ifdef PROBLEMAS_HAVE_WINDOW
  // Tested first, since the outer parsing below would reject --inside.
  if (argc >= 3 && std::string(argv[1]) == "--inside") {
    problemas::WindowOptions options;
    for (int i = 3; i < argc; ++i) {
      if (std::string(argv[i]) == "--square-pixels") options.square_pixels = true;
      if (std::string(argv[i]) == "--scale" && i + 1 < argc) options.scale = std::atoi(argv[++i]);
    }
    return Inside(argv[2], options);
  }
  int runs = 1;
  std::string options;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--square-pixels") {
      options += " --square-pixels";
    } else if (argument == "--scale" && i + 1 < argc) {
      // The value goes through an integer, so only a number enters the shell command; text without
      // leading digits becomes 0.
      options += " --scale " + std::to_string(std::atoi(argv[++i]));
    } else if (std::atoi(argument.c_str()) >= 1) {
      // With several counts the last one wins.
      runs = std::atoi(argument.c_str());
    } else {
      std::fprintf(stderr, "usage: window_bench [runs] [--square-pixels] [--scale N]\n");
      return 2;
    }
  }
  return Outside(runs, options);
#else
  (void)argc;
  (void)argv;
  std::fprintf(stderr, "window_bench: this build has no window\n");
  return 1;
#endif
}
