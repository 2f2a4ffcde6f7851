// Real-time fidelity of the console services: the fanfare and the opening page's typed text on the real
// clock, with a silent speaker and no display. Prints measured and nominal durations, their ratio and the
// CPU time spent.

#include <chrono>
#include <cstdio>
#include <functional>
#include <string_view>

#include "bench_support.hpp"
#include "pc/pc.hpp"
#include "platform/audio/silent_speaker.hpp"
#include "platform/headless/headless_pc.hpp"
#include "platform/real/real_clock.hpp"

namespace {

using problemas::Pc;

using problemas::bench::CpuSeconds;

// Plays two console pieces against the real clock and checks them on time and CPU use. Each call
// builds its own console from scratch, with scripted keys, a silent speaker and a counting
// display, so the pieces share no state. The piece comes in as a function on that console and runs
// between two clock readings. The verdict is printed and returned, and the program exits with 0
// only when both pieces passed.
bool Measure(const char* name, double nominal_ms, const std::function<void(Pc&)>& body) {
  problemas::TextScreen screen;
  problemas::ScriptedKeyboard keys;
  problemas::RealClock clock;
  problemas::SilentSpeaker speaker;
  problemas::CountingDisplay display;
  Pc pc({screen, keys, clock, speaker, display});

  const double cpu_before = CpuSeconds();
  const auto start = std::chrono::steady_clock::now();
  clock.Resync();
  body(pc);
  const auto end = std::chrono::steady_clock::now();
  // CPU time is read outside the two wall readings, so its span is slightly the wider one.
  const double cpu_ms = (CpuSeconds() - cpu_before) * 1000.0;
  const double measured_ms = std::chrono::duration<double, std::milli>(end - start).count();
  const double ratio = measured_ms / nominal_ms;
  const double cpu_share = cpu_ms / measured_ms;
  // For the fanfare's 4346 ms this allows up to about 4350.3 ms.
  const bool ok = ratio <= 1.001 && cpu_share < 0.02;
  std::printf("%-22s measured %9.3f ms  nominal %7.0f ms  ratio %.5f  cpu %7.3f ms (%.3f%% of wall)  %s\n", name,
              measured_ms, nominal_ms, ratio, cpu_ms, cpu_share * 100.0, ok ? "ok" : "MISSED TARGET");
  return ok;
}

// The escape in the sixth text ends before the m, which is not a hex digit, so it stays one byte.
constexpr std::string_view kOpeningTexts[] = {
    "     Este programa serve para demonstrar aos nossos clientes que o nosso #",
    "trabalho nao e' brincadeira. #",
    "   #",
    "   #",
    "     O que se segue  sao alguns  dos problemas  que os nossos  criadores #",
    "t\x88m que resolver para entrar na nossa empresa. #",
    "   #",
};

}  // namespace

int main() {
  std::puts("targets: ratio <= 1.001, cpu < 2% of wall time");
  bool ok = Measure("Fanfare", 4346, [](Pc& pc) { pc.Fanfare(); });
  // &= does not short-circuit, so this piece is measured even after the fanfare missed.
  ok &= Measure("opening page text", 3600, [](Pc& pc) {
    pc.MoveTo(23, 0);
    for (std::string_view text : kOpeningTexts) pc.TypeLine(text);
  });
  return ok ? 0 : 1;
}
