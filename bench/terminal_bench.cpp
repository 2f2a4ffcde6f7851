// The title's slowest animation on the real devices: 1417 waits of 3 ms, a tone change and a one-cell
// change on each, through the real clock, the speaker on the sound library's disk driver and the terminal
// under tmux at 80 x 25. Prints the measured over nominal duration, the CPU time over wall time and the
// bytes written to the terminal per frame.

#include <chrono>
#include <fstream>
#include <iostream>
#include <string>

#include "bench_support.hpp"
#include "pc/pc.hpp"
#include "platform/real/real_clock.hpp"
#include "platform/terminal/terminal.hpp"
#include "platform/text_screen.hpp"

namespace {

constexpr int kWaits = 1417;
constexpr int kWaitMs = 3;

using problemas::bench::CpuSeconds;
using problemas::bench::ThreadBytesWritten;

int Inside(const std::string& result_path) {
  using Steady = std::chrono::steady_clock;
  problemas::RealClock clock;
  problemas::bench::BenchSpeaker speaker(clock);
  std::string error_text;
  auto terminal = problemas::Terminal::Open(error_text);
  if (!terminal) {
    problemas::bench::ResultFile(result_path).Out() << "error: " << error_text << "\n";
    return 1;
  }
  clock.SetSleeper(terminal.get());
  problemas::TextScreen screen;
  problemas::Pc pc({screen, *terminal, clock, speaker.Get(), *terminal});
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
  const std::string late_note = speaker.Note();
  terminal->Close();

  const double wall = std::chrono::duration<double>(wall_after - wall_before).count();
  const double nominal = kWaits * kWaitMs / 1000.0;
  problemas::bench::ResultFile result_file(result_path);
  std::ostream& result = result_file.Out();
  result << "waits: " << kWaits << " x " << kWaitMs << " ms, one cell and one tone change each\n";
  result << "measured / nominal duration: " << wall << " s / " << nominal << " s = " << wall / nominal << "\n";
  result << "CPU time: " << (cpu_after - cpu_before) << " s = " << 100.0 * (cpu_after - cpu_before) / wall
         << " % of wall time\n";
  result << "bytes written to the terminal per one-cell frame: "
         << static_cast<double>(bytes_after - bytes_before) / kWaits << "\n";
  result << "speaker: " << late_note << "\n";
  return 0;
}

int Outside() {
  std::string figures;
  const bool ok = problemas::bench::RunInsideTmux(60, figures);
  (ok ? std::cout : std::cerr) << figures;
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--inside") return Inside(argv[2]);
  return Outside();
}
