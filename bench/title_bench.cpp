// The whole title sequence as the player meets it: the real clock, the terminal under tmux at 80 x 25 in a
// UTF-8 locale, and the speaker on the sound library's disk driver (silent in a build without sound). It
// is measured from its start to the final key read, due after 17848 ms (17748 ms of animation and the key
// wait's 100 ms cue): the measured over nominal duration, how late the read came after its due moment, the
// CPU time of the process and of the program's own thread, the bytes the terminal was sent, in all and per
// present, and the speaker events that reached the sound card too late.
//
// Usage: title_bench [runs]   (default 1; each run is its own program in its own tmux, about 19 s)

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "bench_support.hpp"
#include "pc/pc.hpp"
#include "platform/keyboard.hpp"
#include "platform/real/real_clock.hpp"
#include "platform/terminal/terminal.hpp"
#include "platform/text_screen.hpp"
#include "title/title_sequence.hpp"

namespace {

using Steady = std::chrono::steady_clock;

constexpr double kNominalMs = 17748.0 + 100.0;
constexpr double kTargetRatio = 1.001;
constexpr int kRunTimeoutS = 60;

// The terminal as the display, with its presents counted.
class CountedDisplay final : public problemas::Display {
 public:
  explicit CountedDisplay(problemas::Display& display) : display_(display) {}
  void Present(const problemas::TextScreen& screen) override {
    ++presents_;
    display_.Present(screen);
  }
  long long Presents() const { return presents_; }

 private:
  problemas::Display& display_;
  long long presents_ = 0;
};

int Inside(const std::string& result_path) {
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
  CountedDisplay display(*terminal);
  problemas::bench::KeyReadStop keys(clock);
  problemas::Pc pc({screen, keys, clock, speaker.Get(), display});
  pc.SetColour(7);

  const problemas::bench::Reading start = problemas::bench::ReadNow();
  clock.Resync();
  problemas::TitleSequence(pc);
  // The cue's last tone change is rendered a latency after it is stamped: give the sound card the time to
  // take it before its late events are counted.
  pc.Delay(200);
  const long long late = speaker.LateEvents();
  const long long dropped = speaker.DroppedEvents();
  const bool ascii_only = terminal->AsciiOnly();
  terminal->Close();

  problemas::bench::ResultFile result_file(result_path);
  std::ostream& out = result_file.Out();
  if (keys.Reads() != 1) {
    out << "error: the title read " << keys.Reads() << " keys, not one\n";
    return 1;
  }
  const problemas::bench::Reading& end = keys.AtRead();
  problemas::bench::WriteTitleFigures(out, start, keys);
  out << "bytes " << end.bytes - start.bytes << "\n";
  out << "presents " << display.Presents() << "\n";
  out << "sound " << (speaker.HasSound() ? 1 : 0) << "\n";
  out << "late_events " << late << "\n";
  out << "dropped_events " << dropped << "\n";
  out << "ascii_only " << (ascii_only ? 1 : 0) << "\n";
  return 0;
}

std::map<std::string, double> Parse(const std::string& figures) {
  std::map<std::string, double> values;
  std::istringstream in(figures);
  std::string key;
  double value = 0.0;
  while (in >> key >> value) values[key] = value;
  return values;
}

int Outside(int runs) {
  std::printf(
      "title sequence on the real clock, terminal under tmux at 80 x 25 (UTF-8), nominal %.0f ms to the "
      "key read\n",
      kNominalMs);
  std::printf("%3s %11s %9s %8s %9s %7s %10s %8s %8s %9s %s\n", "run", "measured ms", "ratio", "late ms", "cpu ms",
              "cpu %", "thread ms", "bytes", "presents", "B/present", "speaker");
  double worst_ratio = 0.0;
  bool all_ran = true;
  for (int run = 1; run <= runs; ++run) {
    std::string figures;
    if (!problemas::bench::RunInsideTmux(kRunTimeoutS, figures)) {
      std::fprintf(stderr, "run %d: %s", run, figures.c_str());
      all_ran = false;
      continue;
    }
    auto f = Parse(figures);
    const double ratio = f["measured_ms"] / kNominalMs;
    if (ratio > worst_ratio) worst_ratio = ratio;
    std::string speaker_note = "no sound device";
    if (f["sound"] != 0.0) {
      speaker_note = std::to_string(static_cast<long long>(f["late_events"])) + " late, " +
                     std::to_string(static_cast<long long>(f["dropped_events"])) + " dropped";
    }
    if (f["ascii_only"] != 0.0) speaker_note += " (drawn in ASCII: the locale was not UTF-8)";
    std::printf("%3d %11.2f %9.6f %8.3f %9.2f %7.3f %10.2f %8.0f %8.0f %9.1f %s\n", run, f["measured_ms"], ratio,
                f["behind_ms"], f["cpu_ms"], 100.0 * f["cpu_ms"] / f["measured_ms"], f["thread_cpu_ms"], f["bytes"],
                f["presents"], f["presents"] > 0 ? f["bytes"] / f["presents"] : 0.0, speaker_note.c_str());
  }
  if (!all_ran) return 1;
  std::printf("worst measured / nominal: %.6f (target <= %.3f): %s\n", worst_ratio, kTargetRatio,
              worst_ratio <= kTargetRatio ? "met" : "MISSED");
  return worst_ratio <= kTargetRatio ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--inside") return Inside(argv[2]);
  const int runs = argc > 1 ? std::atoi(argv[1]) : 1;
  if (argc > 2 || runs < 1) {
    std::fprintf(stderr, "usage: title_bench [runs]\n");
    return 2;
  }
  return Outside(runs);
}
