#include "platform/audio/sdl_speaker.hpp"

#include <SDL.h>
#include <pthread.h>

#include <algorithm>
#include <cmath>

namespace problemas {

namespace {

void AudioCallback(void* speaker, Uint8* stream, int length) {
  static_cast<SdlSpeaker*>(speaker)->Fill(reinterpret_cast<float*>(stream), length / static_cast<int>(sizeof(float)));
}

}  // namespace

std::unique_ptr<SdlSpeaker> SdlSpeaker::Open(const RealClock& clock, std::string& error, double volume,
                                             std::future<void>* shutdown) {
  // The program handles its own signals; the sound library must not take Ctrl+C.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlSpeaker> speaker(new SdlSpeaker(clock, volume));
  if (!speaker->OpenDevice(error)) {
    if (shutdown != nullptr) {
      *shutdown = std::async(std::launch::async, [] { SDL_QuitSubSystem(SDL_INIT_AUDIO); });
    } else {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    return nullptr;
  }
  speaker->closed_ = false;
  speaker->epoch_ = RealClock::SteadyClock::now();
  speaker->resting_thread_ = std::thread([raw = speaker.get()] { raw->RestWhenQuiet(); });
  return speaker;
}

bool SdlSpeaker::OpenDevice(std::string& error) {
  SDL_AudioSpec wanted{};
  wanted.freq = kSampleRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 1;
  wanted.samples = kBufferSamples;
  wanted.callback = AudioCallback;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  // No changes allowed: the library converts to whatever the card wants, so the callback always works in
  // 48 kHz mono.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (device == 0) {
    error = SDL_GetError();
    return false;
  }
  device_ = device;
  SDL_PauseAudioDevice(device, 0);
  return true;
}

SdlSpeaker::SdlSpeaker(const RealClock& clock, double volume) : clock_(clock), epoch_(RealClock::SteadyClock::now()) {
  synth_.SetVolume(volume);
}

SdlSpeaker::~SdlSpeaker() { Close(); }

void SdlSpeaker::StopResting() {
  if (!resting_thread_.joinable()) return;
  stopping_.store(true);
  quiet_.store(true);
  quiet_.notify_one();
  resting_thread_.join();
}

void SdlSpeaker::RestWhenQuiet() {
  pthread_setname_np(pthread_self(), "SpeakerRest");
  for (;;) {
    quiet_.wait(false);
    quiet_.store(false);
    if (stopping_.load()) return;
    const std::lock_guard lock(device_mutex_);
    // Whatever the game thread pushed after the callback found the wave quiet keeps the device open.
    if (device_ == 0 || quiet_taken_.load(std::memory_order_acquire) != pushed_) continue;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    ++rests_;
  }
}

bool SdlSpeaker::Wake() {
  // No audio thread runs while the device rests: its state is this thread's to set.
  quiet_from_ = -1;
  quiet_told_ = false;
  const auto opening = RealClock::SteadyClock::now();
  std::string error;
  const bool opened = OpenDevice(error);
  last_wake_ = RealClock::SteadyClock::now() - opening;
  // A device that no longer opens leaves the game silent, as one that never opened does.
  if (!opened) closed_ = true;
  return opened;
}

std::uint64_t SdlSpeaker::Rests() const {
  const std::lock_guard lock(device_mutex_);
  return rests_;
}

std::chrono::nanoseconds SdlSpeaker::LastWakeTime() const {
  const std::lock_guard lock(device_mutex_);
  return last_wake_;
}

void SdlSpeaker::Close() {
  StopResting();
  if (closed_) return;
  if (device_ != 0) {
    // Let the callback come to rest at zero instead of cutting the wave off mid-swing: whatever sounds now,
    // and a stop still queued ahead of the output, give way to silence at once. It is waited for by the
    // samples rendered, not by a fixed delay, which a loaded machine's audio thread can overrun.
    wave_.Silence();
    const std::int64_t rested = rendered_samples_.load(std::memory_order_relaxed) + 3 * kBufferSamples;
    const auto give_up = RealClock::SteadyClock::now() + std::chrono::milliseconds(kMostFinishMs);
    while (rendered_samples_.load(std::memory_order_relaxed) < rested && RealClock::SteadyClock::now() < give_up) {
      SDL_Delay(1);
    }
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
  closed_ = true;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlSpeaker::Finish() {
  // From here on only this thread opens or closes the device.
  StopResting();
  if (device_ != 0 && wave_.LastStamp() > 0) {
    // The last change's step finished, and two more buffers after it, so that the device has passed it
    // on before it is closed.
    const std::int64_t end = wave_.LastStamp() + SquareSynth::kHalfWidth + 2 * kBufferSamples;
    const auto give_up = RealClock::SteadyClock::now() + std::chrono::milliseconds(kMostFinishMs);
    while (rendered_samples_.load(std::memory_order_relaxed) < end && RealClock::SteadyClock::now() < give_up) {
      SDL_Delay(1);
    }
  }
  Close();
}

double SdlSpeaker::DevicePosition(TimePoint moment) const {
  const double seconds = std::chrono::duration<double>(moment - epoch_).count();
  const double running_on = device_origin_.load(std::memory_order_relaxed) + kSampleRate * seconds;
  // The callback renders a buffer ahead: the device is never past one more buffer than it was given, even
  // when its thread has not run for a while (the process stopped and just went on).
  return std::min(running_on, static_cast<double>(rendered_samples_.load(std::memory_order_relaxed) + kBufferSamples));
}

void SdlSpeaker::FollowClock(TimePoint due) {
  const RealClock::SteadyClock::duration dropped = clock_.Dropped();
  if (dropped == seen_dropped_) return;
  wave_.Drop(dropped - seen_dropped_, due, DevicePosition(std::max(due, RealClock::SteadyClock::now())));
  seen_dropped_ = dropped;
}

void SdlSpeaker::Take(const ToneEvent& event) {
  if (closed_) return;
  if (device_ == 0 && !Wake()) return;
  if (queue_.Push(event)) {
    ++pushed_;
  } else {
    ++dropped_events_;
  }
}

void SdlSpeaker::Sound(int hz) {
  const std::lock_guard lock(device_mutex_);
  const TimePoint due = clock_.Due();
  FollowClock(due);
  wave_.Sound(TimerDivisor(hz), due, DevicePosition(std::max(due, RealClock::SteadyClock::now())));
}

void SdlSpeaker::NoSound() {
  const std::lock_guard lock(device_mutex_);
  const TimePoint due = clock_.Due();
  FollowClock(due);
  wave_.NoSound(due);
}

void SdlSpeaker::Hold(bool held) {
  const std::lock_guard lock(device_mutex_);
  const TimePoint now = RealClock::SteadyClock::now();
  FollowClock(now);
  wave_.Hold(held, now, DevicePosition(now));
}

void SdlSpeaker::Fill(float* out, int count) {
  const double seconds = std::chrono::duration<double>(RealClock::SteadyClock::now() - epoch_).count();
  const double origin = static_cast<double>(synth_.NextSample()) - kSampleRate * seconds;
  const double previous = device_origin_.load(std::memory_order_relaxed);
  // Averaged over many callbacks, as a single one may come early or late; but a jump of more than two
  // buffers is the device or this thread having stood still (the process stopped), taken at once.
  const bool jumped = std::abs(origin - previous) > 2.0 * kBufferSamples;
  device_origin_.store(callbacks_ == 0 || jumped ? origin : previous + (origin - previous) / 32.0,
                       std::memory_order_relaxed);
  ++callbacks_;
  while (const auto event = queue_.Peek()) {
    if (!synth_.Schedule(*event)) break;
    queue_.Drop();
    ++taken_;
  }
  const std::span<float> samples(out, static_cast<std::size_t>(count));
  synth_.Render(samples);
  rendered_samples_.store(synth_.NextSample(), std::memory_order_relaxed);
  late_events_.store(synth_.LateEvents(), std::memory_order_relaxed);
  NoteQuiet();
}

void SdlSpeaker::NoteQuiet() {
  if (!synth_.Settled() || synth_.Sounding() || queue_.Peek()) {
    quiet_from_ = -1;
    quiet_told_ = false;
    return;
  }
  if (quiet_from_ < 0) quiet_from_ = synth_.NextSample();
  if (quiet_told_ || synth_.NextSample() - quiet_from_ < std::int64_t{kRestSilentMs} * kSampleRate / 1000) return;
  quiet_told_ = true;
  quiet_taken_.store(taken_, std::memory_order_release);
  quiet_.store(true, std::memory_order_release);
  quiet_.notify_one();
}

}  // namespace problemas
