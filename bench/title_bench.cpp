// The whole title sequence on the real clock: how closely its 17848 ms (17748 ms of animation and the key
// wait's 100 ms cue) are kept, and what it costs in CPU time. The display is the headless one: it counts
// presents but draws nothing, so the figures are those of the program without the terminal's own cost.
//
// Usage: title_bench [runs]   (default 1; each run takes about 18 s)

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/headless/headless_pc.hpp"
#include "platform/real_clock.hpp"
#include "shell/pc.hpp"
#include "title/title_sequence.hpp"

namespace {

using problemas::Pc;

constexpr double kNominalMs = 17748.0 + 100.0;

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct RunFigures {
  double measured_ms;
  double cpu_ms;
  double clock_cpu_ms;
  double behind_schedule_ms;  // how late the key read came after the clock's own due time
  std::uint64_t presents;
  std::uint64_t cells_written;
};

RunFigures RunOnce() {
  problemas::TextScreen screen;
  problemas::ScriptedKeyboard keys;
  problemas::RealClock clock;
  problemas::RecordingSpeaker speaker(clock);
  problemas::CountingDisplay display;
  Pc pc({screen, keys, clock, speaker, display});
  pc.SetColour(7);

  using Steady = std::chrono::steady_clock;
  Steady::time_point key_read_at{};
  double behind_ms = 0.0;
  keys.Key(' ');
  keys.before_read = [&] {
    key_read_at = Steady::now();
    behind_ms = std::chrono::duration<double, std::milli>(key_read_at - clock.Due()).count();
  };

  const double cpu_start = CpuSeconds();
  const std::clock_t clock_start = std::clock();
  const Steady::time_point start = Steady::now();
  problemas::TitleSequence(pc);
  const double cpu_ms = (CpuSeconds() - cpu_start) * 1000.0;
  const double clock_cpu_ms = static_cast<double>(std::clock() - clock_start) * 1000.0 / CLOCKS_PER_SEC;

  return {std::chrono::duration<double, std::milli>(key_read_at - start).count(), cpu_ms, clock_cpu_ms, behind_ms,
          display.Presents(), screen.CellsWritten()};
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 1;
  if (runs < 1) {
    std::fprintf(stderr, "usage: title_bench [runs]\n");
    return 2;
  }
  std::printf("title sequence on the real clock, headless display, nominal %.0f ms to the key read\n", kNominalMs);
  std::printf("%4s %12s %10s %10s %12s %10s %9s %8s\n", "run", "measured ms", "ratio", "cpu ms", "std::clock ms",
              "late ms", "presents", "cells");
  double worst_ratio = 0.0;
  for (int run = 1; run <= runs; ++run) {
    const RunFigures f = RunOnce();
    const double ratio = f.measured_ms / kNominalMs;
    if (ratio > worst_ratio) worst_ratio = ratio;
    std::printf("%4d %12.2f %10.6f %10.2f %12.2f %10.3f %9llu %8llu\n", run, f.measured_ms, ratio, f.cpu_ms,
                f.clock_cpu_ms, f.behind_schedule_ms, static_cast<unsigned long long>(f.presents),
                static_cast<unsigned long long>(f.cells_written));
  }
  std::printf("worst measured / nominal: %.6f (target <= 1.001): %s\n", worst_ratio,
              worst_ratio <= 1.001 ? "met" : "MISSED");
  std::printf("bytes written to the terminal: not measured, the headless display draws nothing\n");
  return worst_ratio <= 1.001 ? 0 : 1;
}
