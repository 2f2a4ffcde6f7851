#pragma once
// Where the speaker's changes fall on an output's samples. A change is stamped at the clock's due moment
// (when the program meant it, not when it woke up), counted from an anchor that lies a fixed latency
// ahead of where the output was: a run of waits then keeps its length to the sample however the output's
// buffers fall. The output's clock and the system's drift apart, so the anchor moves, but only when a tone
// starts from silence and only once the gap exceeds a tolerance. Stamps never go back.
//
// Every moment is passed in, and "where the output is" too: the schedule reads no clock of its own.

#include <chrono>
#include <cstdint>

namespace problemas {

class ToneSchedule {
 public:
  using Moment = std::chrono::steady_clock::time_point;

  ToneSchedule() = default;
  ToneSchedule(int rate, int latency_ms, int drift_tolerance_ms)
      : rate_(rate),
        latency_samples_(rate * latency_ms / 1000),
        tolerance_samples_(rate * drift_tolerance_ms / 1000.0) {}

  // A tone starts from silence at `due`; `output_at` is the output's sample at the later of due and now.
  // Anchors there when the schedule has no anchor yet or has drifted from the output.
  void StartFromSilence(Moment due, double output_at);
  // Anchors at the moment; `output_at` is the output's sample at the later of the moment and now (a moment
  // already past still gets the whole latency).
  void Anchor(Moment moment, double output_at);
  // The program's clock gave up on `dropped` of lag: the moments after it come that much later for the
  // same samples. Where that leaves the changes less than half the latency ahead of the output (it went
  // on playing through the lag), anchors at the moment instead; `output_at` is the output's sample at the
  // later of the moment and now.
  void Drop(std::chrono::nanoseconds dropped, Moment moment, double output_at);
  // The sample of a change at the moment: never before the last one taken.
  std::int64_t Take(Moment moment);
  // A change at a sample the caller worked out from Stamp: never before the last one taken either.
  std::int64_t TakeSample(std::int64_t sample);
  // What was scheduled has been dropped (silent at once): the next stamps need not follow it.
  void Forget() { last_stamp_ = 0; }

  std::int64_t LastStamp() const { return last_stamp_; }
  bool Anchored() const { return anchored_; }
  // How often the schedule has anchored: once at the first tone, then once each time the output lost its
  // pace or stood still. A test's way to tell a loaded machine's output from a fault in the schedule.
  std::uint64_t Anchors() const { return anchors_; }
  int LatencySamples() const { return latency_samples_; }
  // The sample of a moment on the present anchor, nothing taken.
  std::int64_t Stamp(Moment moment) const;

 private:
  int rate_ = 0;
  int latency_samples_ = 0;
  double tolerance_samples_ = 0.0;
  bool anchored_ = false;
  std::uint64_t anchors_ = 0;
  Moment anchor_time_{};
  std::int64_t anchor_sample_ = 0;
  std::int64_t last_stamp_ = 0;
};

}  // namespace problemas
