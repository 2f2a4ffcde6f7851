#pragma once
// The PC speaker's square wave, rendered sample by sample from timed events. No device: the same events
// always give the same samples.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace problemas {

// The PC timer's input clock: a tone of f hertz is this over the whole divisor 1193182 / f.
inline constexpr int kTimerHz = 1193182;

constexpr int TimerDivisor(int hz) { return kTimerHz / hz; }

struct ToneEvent {
  enum class Kind : std::uint8_t {
    kTone,  // the speaker plays the divisor's tone from the sample on (0: silent)
    kHold,  // the program is held: the wave comes to rest at zero there, its tone's phase kept
    kGoOn,  // the program goes on: the held tone (the divisor's) sounds again from the sample, where it stood
  };
  std::int64_t sample = 0;  // when it takes effect, in samples of the output stream
  int divisor = 0;          // the timer divisor of the new tone; 0 stops the speaker
  // Applied as soon as possible and everything scheduled after it dropped (the device closes).
  bool immediate = false;
  Kind kind = Kind::kTone;
};

class SquareSynth {
 public:
  // Half the width of the band-limited step: an event has to be scheduled this many samples before it is
  // due, and a step is finished this many samples after it.
  static constexpr int kHalfWidth = 16;
  // -12 dBFS: room for the ringing of the band-limited steps.
  static constexpr double kAmplitude = 0.25118864315095801;

  explicit SquareSynth(int sample_rate);

  // Accepts the next event; events come in time order. One that arrives too late for its own sample is
  // played at the earliest sample still possible and counted. False when the queue is full.
  bool Schedule(const ToneEvent& event);
  // The next out.size() samples.
  void Render(std::span<float> out);

  // The wave's gain from now on, 0 (mute) to 1: reached over a few milliseconds, so that a change of
  // volume is no click.
  void SetVolume(double fraction);

  std::int64_t NextSample() const { return next_sample_; }
  // Nothing is scheduled and every step has settled: what follows is the tone sounding on, or silence.
  bool Settled() const { return pending_count_ == 0 && edge_count_ == 0 && next_sample_ > settled_from_; }
  bool Sounding() const { return sounding_ && !frozen_; }
  std::uint64_t LateEvents() const { return late_events_; }
  int SampleRate() const { return sample_rate_; }

 private:
  static constexpr int kPhases = 512;  // table steps per sample
  static constexpr int kRing = 64;     // covers one step's width
  static constexpr int kMaxPending = 8192;
  static constexpr int kMaxEdges = 128;

  struct Edge {
    double time;
    int level;
  };

  void GenerateEdgesBefore(double limit);
  void ApplyEvent(const ToneEvent& event);
  void StartTone(double time, int divisor);
  void AddEdge(double time, int level);
  double Blep(double x) const;  // the band-limited unit step at x samples from its edge

  int sample_rate_;
  std::vector<float> blep_table_;        // Blep at (i / kPhases - kHalfWidth)
  std::array<double, kRing> ring_{};     // step residuals by output sample
  std::array<Edge, kMaxEdges> edges_{};  // naive level changes the output has not yet reached
  int edge_head_ = 0;
  int edge_count_ = 0;
  std::array<ToneEvent, kMaxPending> pending_{};
  int pending_head_ = 0;
  int pending_count_ = 0;
  std::int64_t last_scheduled_ = 0;

  std::int64_t next_sample_ = 0;
  int naive_level_ = 0;      // -1, 0 or +1 at the next output sample
  int generated_level_ = 0;  // the level after the last edge generated
  bool sounding_ = false;
  double tone_start_ = 0;
  int divisor_ = 0;
  std::int64_t next_edge_ticks_ = 0;  // timer ticks from the tone's start to its next edge
  int next_edge_level_ = 0;
  double next_edge_time_ = 0;
  std::uint64_t late_events_ = 0;
  // Held: the tone's edges wait; the wave rests at zero from frozen_at_.
  bool frozen_ = false;
  double frozen_at_ = 0;
  int frozen_level_ = 0;           // the level the wave had there
  std::int64_t settled_from_ = 0;  // the last step's end
  static constexpr double kVolumeRampMs = 10.0;
  double gain_step_;  // per sample
  double gain_ = 1.0;
  double target_gain_ = 1.0;
};

// The whole rendering of a list of events (in time order) from sample 0: what a device would play.
std::vector<float> RenderTone(std::span<const ToneEvent> events, std::int64_t sample_count, int sample_rate);

}  // namespace problemas
