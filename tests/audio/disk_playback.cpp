// The speaker through the sound library's disk driver: what the audio callback really rendered, timed by
// its sample count, not by the wall clock.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

#include "audio/tone_analysis.hpp"
#include "platform/audio/sdl_speaker.hpp"
#include "platform/real/real_clock.hpp"

namespace problemas::testing {
namespace {

void PlayMelody(Pc& pc) {
  pc.Delay(50);
  pc.Fanfare();
}

// The speaker on the disk driver, writing to a file of this test's own.
std::unique_ptr<SdlSpeaker> OpenOnDisk(const RealClock& clock, const std::string& path, double volume = 1.0) {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
  std::string error;
  auto speaker = SdlSpeaker::Open(clock, error, volume);
  EXPECT_TRUE(speaker) << error;
  return speaker;
}

// What the driver wrote (32-bit float samples), the file removed.
std::vector<float> ReadCapture(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::remove(path.c_str());
  std::vector<float> out(bytes.size() / sizeof(float));
  std::memcpy(out.data(), bytes.data(), out.size() * sizeof(float));
  return out;
}

// Plain sleep that notes how late this thread woke up: on a busy machine the events it stamps may reach
// the callback after their samples through no fault of the speaker's.
class LatenessMeter final : public RealClock::Sleeper {
 public:
  RealClock::SteadyClock::duration SleepUntil(RealClock::SteadyClock::time_point due) override {
    std::this_thread::sleep_until(due);
    worst = std::max(worst, RealClock::SteadyClock::now() - due);
    return {};
  }
  RealClock::SteadyClock::duration worst{};
};

// A run on the disk driver by the real clock, noting how late this thread woke up.
struct TimedDiskRun {
  explicit TimedDiskRun(const std::string& path) {
    clock.SetSleeper(&lateness);
    speaker = OpenOnDisk(clock, path);
    if (speaker) pc.emplace(Devices{hw.screen, hw.keys, clock, *speaker, hw.display});
  }
  // Late by half the latency, this thread itself made events late: then why the run judges nothing.
  std::string Inconclusive(std::uint64_t late) const {
    const double worst_late_ms = WorstLateMs();
    if (late == 0 || worst_late_ms < SdlSpeaker::kLatencyMs / 2.0) return {};
    return "inconclusive: " + std::to_string(late) + " late events, and the test's own thread woke up as much as " +
           std::to_string(worst_late_ms) + " ms late (a busy machine)";
  }
  double WorstLateMs() const { return std::chrono::duration<double, std::milli>(lateness.worst).count(); }

  RealClock clock;
  LatenessMeter lateness;
  std::unique_ptr<SdlSpeaker> speaker;
  HeadlessPc hw;
  std::optional<Pc> pc;
};

// The melody's edges in a capture, from its first onset at or after sample `from`: that onset fixes the
// offset, and every later boundary must follow from the durations alone. The worst distance in samples.
struct EdgeFit {
  double onset = 0.0;
  std::size_t checked = 0;
  double worst = 0.0;
};

void FitMelody(const std::vector<float>& out, std::size_t from, EdgeFit& fit) {
  // The same melody on the headless PC: the events as the schedule has them, from 0.
  HeadlessPc reference;
  Pc reference_pc(reference.AsDevices());
  PlayMelody(reference_pc);
  const std::vector<ToneEvent> events = ToSamples(reference.speaker.Events());

  std::size_t first = from;
  while (first < out.size() && std::abs(out[first]) < SquareSynth::kAmplitude / 2) ++first;
  ASSERT_LT(first, out.size());
  const auto onset = CrossingNear(out, static_cast<double>(first), SquareSynth::kAmplitude / 2, 1.5);
  ASSERT_TRUE(onset);
  fit.onset = *onset;
  const double offset = std::round(*onset) - static_cast<double>(events.front().sample);
  const std::vector<ExpectedEdge> edges = TimerEdges(events, offset);
  for (std::size_t i = 0; i < edges.size(); ++i) {
    const bool alone = (i == 0 || edges[i].time - edges[i - 1].time >= 1.0) &&
                       (i + 1 == edges.size() || edges[i + 1].time - edges[i].time >= 1.0);
    if (!alone) continue;
    const double level = SquareSynth::kAmplitude * (edges[i].from + edges[i].to) / 2.0;
    const auto found = CrossingNear(out, edges[i].time, level, 3.0);
    ASSERT_TRUE(found) << "no edge near sample " << edges[i].time;
    fit.worst = std::max(fit.worst, std::abs(*found - edges[i].time));
    ++fit.checked;
  }
  for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
    if (edges[i + 1].time - edges[i].time < 3.0) continue;
    const auto middle = static_cast<std::size_t>(std::lround((edges[i].time + edges[i + 1].time) / 2.0));
    ASSERT_NEAR(out[middle], SquareSynth::kAmplitude * edges[i].to, 0.25 * SquareSynth::kAmplitude) << middle;
  }
}

TEST(SdlSpeakerOnDisk, FanfareBoundariesFallWhereTheScheduleSaysToTheSample) {
  const std::string path = "/tmp/problemas-disk-" + std::to_string(getpid()) + ".raw";
  TimedDiskRun run(path);
  ASSERT_TRUE(run.speaker);
  SdlSpeaker& speaker = *run.speaker;
  Pc& pc = *run.pc;
  PlayMelody(pc);
  pc.Delay(300);  // the latency and the last buffers
  const std::uint64_t late = speaker.LateEvents();
  const std::uint64_t dropped = speaker.DroppedEvents();
  speaker.Close();

  const std::vector<float> out = ReadCapture(path);
  ASSERT_GT(out.size(), static_cast<std::size_t>(kRate * 4));
  if (const std::string why = run.Inconclusive(late); !why.empty()) GTEST_SKIP() << why;

  EdgeFit fit;
  FitMelody(out, 0, fit);
  if (HasFatalFailure()) return;
  std::printf(
      "disk driver: %zu samples, first onset at sample %.3f, %zu edges checked, worst %.4f samples, "
      "%llu late, %llu dropped; the test's thread woke up at most %.2f ms late\n",
      out.size(), fit.onset, fit.checked, fit.worst, static_cast<unsigned long long>(late),
      static_cast<unsigned long long>(dropped), run.WorstLateMs());
  EXPECT_LE(fit.worst, 1.0);
  EXPECT_EQ(late, 0u);
  EXPECT_EQ(dropped, 0u);
}

TEST(SdlSpeakerOnDisk, FinishingPlaysTheLastKeysClickWhole) {
  // The program's last act is a key's click, 40 ms ahead of the device when the program ends.
  const std::string path = "/tmp/problemas-disk-click-" + std::to_string(getpid()) + ".raw";
  RealClock clock;
  auto speaker = OpenOnDisk(clock, path);
  ASSERT_TRUE(speaker);
  HeadlessPc hw;
  Pc pc({hw.screen, hw.keys, clock, *speaker, hw.display});
  pc.Delay(50);
  pc.KeyClick();
  const auto finishing = std::chrono::steady_clock::now();
  speaker->Finish();
  const double finish_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - finishing).count();

  const std::vector<float> out = ReadCapture(path);
  const auto last = LastSound(out);
  ASSERT_TRUE(last) << "nothing sounded in " << out.size() << " samples";
  std::printf("disk driver: the last sound is %zu samples at %.2f Hz, from sample %zu of %zu; finishing took %.1f ms\n",
              last->length, last->hz, last->start, out.size(), finish_ms);
  EXPECT_NEAR(static_cast<double>(last->length), kRate / 100.0, 1.0);
  EXPECT_NEAR(last->hz, 400.0, 1.0);
}

// The loudest sample of a 440 Hz tone played at a volume (the wave's own overshoot included).
float LoudestSampleAt(double volume) {
  const std::string path = "/tmp/problemas-disk-volume-" + std::to_string(getpid()) + ".raw";
  RealClock clock;
  auto speaker = OpenOnDisk(clock, path, volume);
  if (!speaker) return -1.0F;
  HeadlessPc hw;
  Pc pc({hw.screen, hw.keys, clock, *speaker, hw.display});
  pc.Delay(50);
  speaker->Sound(440);
  pc.Delay(200);
  speaker->NoSound();
  pc.Delay(200);
  speaker->Close();
  float loudest = 0.0F;
  for (const float sample : ReadCapture(path)) loudest = std::max(loudest, std::abs(sample));
  return loudest;
}

TEST(SdlSpeakerOnDisk, VolumeScalesEverySample) {
  const float full = LoudestSampleAt(1.0);
  const float quarter = LoudestSampleAt(0.25);
  const float silent = LoudestSampleAt(0.0);
  std::printf("disk driver: loudest sample %.4f at full volume, %.4f at a quarter, %.4f at none\n", full, quarter,
              silent);
  ASSERT_GE(full, SquareSynth::kAmplitude);
  EXPECT_NEAR(quarter, full / 4.0F, 1e-4F);
  EXPECT_EQ(silent, 0.0F);
}

// The stretches of sound in a capture, split at rests longer than a tone's edges: first and last sample.
std::vector<std::pair<std::size_t, std::size_t>> SoundStretches(const std::vector<float>& out) {
  const double high = SquareSynth::kAmplitude / 2;
  std::vector<std::pair<std::size_t, std::size_t>> stretches;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (std::abs(out[i]) < high) continue;
    if (stretches.empty() || i - stretches.back().second > 48) stretches.emplace_back(i, i);
    stretches.back().second = i;
  }
  return stretches;
}

TEST(SdlSpeakerOnDisk, AHoldStopsTheToneAsAStepAndTheToneGoesOnFromWhereItStood) {
  // 400 Hz for 30 ms, held for 300 ms (the terminal too small), then 20 ms more of it.
  const std::string path = "/tmp/problemas-disk-hold-" + std::to_string(getpid()) + ".raw";
  RealClock clock;
  auto speaker = OpenOnDisk(clock, path);
  ASSERT_TRUE(speaker);
  clock.Wait(50);
  speaker->Sound(400);
  clock.Wait(30);
  const auto held_at = RealClock::SteadyClock::now();
  speaker->Hold(true);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  speaker->Hold(false);
  const double sounded_before_ms = 30.0 + std::chrono::duration<double, std::milli>(held_at - clock.Due()).count();
  // The program goes on from the moment it was let go.
  clock.Resync();
  clock.Wait(20);
  speaker->NoSound();
  clock.Wait(200);
  speaker->Close();

  const std::vector<float> out = ReadCapture(path);
  const auto stretches = SoundStretches(out);
  ASSERT_EQ(stretches.size(), 2u) << "one stretch before the hold and one after";
  const double before_ms = static_cast<double>(stretches[0].second - stretches[0].first + 1) / 48.0;
  const double after_ms = static_cast<double>(stretches[1].second - stretches[1].first + 1) / 48.0;
  const double gap_ms = static_cast<double>(stretches[1].first - stretches[0].second) / 48.0;
  std::printf("disk driver: %.2f ms of tone, %.1f ms held, %.2f ms of tone\n", before_ms, gap_ms, after_ms);
  // Within a sample or so of the program's moments (the half period at either end can end low).
  EXPECT_NEAR(before_ms, sounded_before_ms, 0.2);
  EXPECT_NEAR(after_ms, 20.0, 0.2);
  EXPECT_GT(gap_ms, 250.0);
  // No pop: no step larger than the wave's own edges (a stop close behind a tone's edge may add a little of
  // its ringing to it).
  const std::vector<float> plain = RenderTone(std::vector<ToneEvent>{{100, TimerDivisor(400)}}, kRate / 10, kRate);
  float largest_own = 0.0f;
  for (std::size_t i = 1; i < plain.size(); ++i) largest_own = std::max(largest_own, std::abs(plain[i] - plain[i - 1]));
  for (std::size_t i = 1; i < out.size(); ++i) ASSERT_LE(std::abs(out[i] - out[i - 1]), 1.05f * largest_own) << i;
}

// Three tones of 280 ms, each 28 waits of 10 ms as an animation plays them, 260 ms apart, on the disk
// driver; with `stop_ms`, the whole process (its audio thread with it) is stopped that long during the
// first tone, as by Ctrl+Z or SIGSTOP. The stretches of sound it rendered.
constexpr int kToneMs = 280;
constexpr int kRestMs = 260;

std::vector<std::pair<std::size_t, std::size_t>> TonesAroundAStop(int stop_ms) {
  const std::string path = "/tmp/problemas-disk-stop-" + std::to_string(getpid()) + ".raw";
  RealClock clock;
  auto speaker = OpenOnDisk(clock, path);
  if (!speaker) return {};
  int go[2];
  if (pipe(go) != 0) return {};
  const pid_t tester = getpid();
  const pid_t stopper = stop_ms > 0 ? fork() : 0;
  if (stop_ms > 0 && stopper == 0) {
    // Only calls that are safe in the child of a process with threads.
    char byte = 0;
    if (read(go[0], &byte, 1) == 1) {
      kill(tester, SIGSTOP);
      const timespec stop{stop_ms / 1000, (stop_ms % 1000) * 1000000L};
      nanosleep(&stop, nullptr);
    }
    kill(tester, SIGCONT);
    _exit(0);
  }
  close(go[0]);
  const auto started = std::chrono::steady_clock::now();
  clock.Wait(50);
  for (const int hz : {400, 500, 600}) {
    speaker->Sound(hz);
    for (int wait = 0; wait < kToneMs / 10; ++wait) {
      if (stop_ms > 0 && hz == 400 && wait == 10) {
        EXPECT_EQ(write(go[1], "s", 1), 1);
      }
      clock.Wait(10);
    }
    speaker->NoSound();
    clock.Wait(kRestMs);
  }
  clock.Wait(100);
  const double took_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  speaker->Close();
  close(go[1]);
  if (stop_ms > 0) {
    int status = 0;
    waitpid(stopper, &status, 0);
    EXPECT_GT(took_ms, stop_ms) << "the process was not stopped";
  }
  const auto stretches = SoundStretches(ReadCapture(path));
  std::string lengths;
  for (const auto& [first, last] : stretches) {
    lengths += " " + std::to_string(static_cast<double>(first) / 48.0) + " to " +
               std::to_string(static_cast<double>(last + 1) / 48.0) + " ms;";
  }
  std::printf("disk driver, %d ms stopped in the first tone, tones from:%s\n", stop_ms, lengths.c_str());
  return stretches;
}

TEST(SdlSpeakerOnDisk, AfterAStopOfTheWholeProcessTheTonesAreAsLongAsWithoutIt) {
  const auto plain = TonesAroundAStop(0);
  const auto stopped = TonesAroundAStop(2000);
  ASSERT_EQ(plain.size(), 3u);
  ASSERT_EQ(stopped.size(), 3u);
  const auto ms = [](std::size_t from, std::size_t to) { return static_cast<double>(to - from) / 48.0; };
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(ms(plain[i].first, plain[i].second + 1), kToneMs, 0.2);
    EXPECT_NEAR(ms(stopped[i].first, stopped[i].second + 1), kToneMs, 0.2);
  }
  // The rests: a rest that starts a tone from silence is where the schedule follows the device's drift from
  // the system clock (the disk driver runs a few per cent slow), so it may come out shorter than the
  // program's, by the same in both runs; the one after the stop may also lose what the stopped wait still
  // had to run. Never seconds longer, as when the sound kept the stopped time.
  for (std::size_t i = 0; i + 1 < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_LE(ms(plain[i].second, plain[i + 1].first), kRestMs + 1.0);
    EXPECT_GE(ms(plain[i].second, plain[i + 1].first), kRestMs - 50.0);
    EXPECT_LE(ms(stopped[i].second, stopped[i + 1].first), kRestMs + 1.0);
    EXPECT_GE(ms(stopped[i].second, stopped[i + 1].first), kRestMs - 50.0);
  }
}

// What the disk driver writes to a named pipe, gathered across every opening of the device: the pipe
// keeps one writer of the test's own, so that a device closed at a rest and opened again makes one
// continuous capture (a file would start afresh at each opening).
class PipeCapture {
 public:
  explicit PipeCapture(std::string path) : path_(std::move(path)) {
    EXPECT_EQ(mkfifo(path_.c_str(), 0600), 0) << std::strerror(errno);
    read_end_ = open(path_.c_str(), O_RDONLY | O_NONBLOCK);
    held_writer_ = open(path_.c_str(), O_WRONLY);
    EXPECT_GE(read_end_, 0);
    EXPECT_GE(held_writer_, 0);
    fcntl(read_end_, F_SETFL, fcntl(read_end_, F_GETFL) & ~O_NONBLOCK);
    reader_ = std::thread([this] {
      std::array<char, 1 << 16> chunk{};
      for (;;) {
        const ssize_t got = read(read_end_, chunk.data(), chunk.size());
        if (got <= 0) return;
        bytes_.insert(bytes_.end(), chunk.data(), chunk.data() + got);
      }
    });
  }
  ~PipeCapture() { Samples(); }
  PipeCapture(const PipeCapture&) = delete;
  PipeCapture& operator=(const PipeCapture&) = delete;

  // Everything written, once every writer has gone.
  std::vector<float> Samples() {
    if (reader_.joinable()) {
      close(held_writer_);
      reader_.join();
      close(read_end_);
      std::remove(path_.c_str());
    }
    std::vector<float> out(bytes_.size() / sizeof(float));
    std::memcpy(out.data(), bytes_.data(), out.size() * sizeof(float));
    return out;
  }

 private:
  std::string path_;
  int read_end_ = -1;
  int held_writer_ = -1;
  std::vector<char> bytes_;
  std::thread reader_;
};

TEST(SdlSpeakerOnDisk, SilentAtAKeyWaitTheDeviceRestsAndTheNextMelodyIsExactFromItsFirstSample) {
  const std::string path = "/tmp/problemas-disk-rest-" + std::to_string(getpid()) + ".fifo";
  PipeCapture capture(path);
  TimedDiskRun run(path);
  ASSERT_TRUE(run.speaker);
  SdlSpeaker& speaker = *run.speaker;
  Pc& pc = *run.pc;
  pc.Delay(50);
  pc.KeyClick();
  // The key wait: the player thinks until the device has stopped rendering (nothing for 300 ms).
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  std::int64_t rendered = -1;
  while (speaker.RenderedSamples() != rendered && std::chrono::steady_clock::now() < give_up) {
    rendered = speaker.RenderedSamples();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  ASSERT_EQ(speaker.RenderedSamples(), rendered) << "the device never rested";
  const std::size_t before_rest = static_cast<std::size_t>(rendered);
  run.clock.Resync();
  PlayMelody(pc);
  pc.Delay(300);
  const std::uint64_t late = speaker.LateEvents();
  speaker.Close();

  const std::vector<float> out = capture.Samples();
  if (const std::string why = run.Inconclusive(late); !why.empty()) GTEST_SKIP() << why;
  // The click, whole, before the rest; then the melody, every boundary where the schedule says.
  const auto stretches = SoundStretches(std::vector<float>(out.begin(), out.begin() + static_cast<long>(before_rest)));
  ASSERT_EQ(stretches.size(), 1u);
  EXPECT_NEAR(static_cast<double>(stretches[0].second - stretches[0].first + 1), kRate / 100.0, 2.0);
  EdgeFit fit;
  FitMelody(out, before_rest, fit);
  if (HasFatalFailure()) return;
  std::printf(
      "disk driver: rested after sample %zu (%.2f s), the melody's first onset %.1f ms into the device's next "
      "opening, %zu edges checked, worst %.4f samples, %llu late\n",
      before_rest, static_cast<double>(before_rest) / kRate, (fit.onset - static_cast<double>(before_rest)) / 48.0,
      fit.checked, fit.worst, static_cast<unsigned long long>(late));
  EXPECT_LE(fit.worst, 1.0);
  EXPECT_EQ(late, 0u);
  // The first tone a latency after the device went on, not seconds of rest later.
  EXPECT_LT(fit.onset - static_cast<double>(before_rest), 0.2 * kRate);
}

}  // namespace
}  // namespace problemas::testing
