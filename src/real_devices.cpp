#include "real_devices.hpp"

#include <unistd.h>

#include <cstdlib>

namespace problemas {

namespace {

bool HasTerminal() { return isatty(STDIN_FILENO) != 0 && isatty(STDOUT_FILENO) != 0; }

// A variable set to the empty string counts as unset.
bool Set(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && value[0] != '\0';
}

bool HasDisplay() { return Set("DISPLAY") || Set("WAYLAND_DISPLAY"); }

}  // namespace

bool HaveWindow() {
#ifdef PROBLEMAS_HAVE_WINDOW
  return true;
#else
  return false;
#endif
}

bool HaveSpeech() {
#ifdef PROBLEMAS_HAVE_SPEECH
  return true;
#else
  return false;
#endif
}

RealDevices::RealDevices(const ScreenRequest& request, double volume, bool sound_asked) {
  bool window = request.place == ScreenRequest::Place::kWindow;
  if (request.place == ScreenRequest::Place::kChosen) window = !HasTerminal() && HasDisplay() && HaveWindow();
  if (window && !HaveWindow()) {
    error_ = "this build has no window (it was built without SDL2 video and SDL2_ttf)";
  } else if (request.speech && !HaveSpeech()) {
    error_ = "this build has no speech (it was built without speech-dispatcher's libspeechd)";
  } else if (!window && !request.screen_reader) {
    // A terminal that cannot show the screen is refused, with the reason in error_, before anything else
    // is opened.
    Terminal::CanShowScreen(error_);
  }
#ifdef PROBLEMAS_HAVE_SPEECH
  if (error_.empty() && request.speech) speech_ = Speech::Open(error_);
#endif
  if (!error_.empty()) {
    stderr_hold_.Release();
    return;
  }
  if (window) {
    OpenWindow(request, volume);
  } else {
    // The sound card is opened while the terminal is still the user's.
    OpenSound(volume);
    stderr_hold_.DiscardSoFar();
    if (request.screen_reader) {
      OpenReaderTerminal();
    } else {
      OpenTerminal(request);
    }
  }
  if (display_ == nullptr) {
    speaker_.speaker.reset();
    stderr_hold_.Release();
    return;
  }
  if (sound_asked) TellWithoutSound();
}

void RealDevices::OpenSound(double volume) {
  speaker_ = OpenSpeaker(clock_, volume, [this] { TellWithoutSound(); });
  without_sound_ = speaker_.without_sound;
}

void RealDevices::TellWithoutSound() {
  sound_wanted_ = true;
  if (without_sound_.empty() || told_without_sound_) return;
  told_without_sound_ = true;
  const std::string note = "no sound: " + without_sound_;
  if (terminal_) terminal_->SetNote(note);
  if (reader_) reader_->Say("problemas: " + note);
#ifdef PROBLEMAS_HAVE_WINDOW
  if (window_) window_->SetNote(note);
#endif
#ifdef PROBLEMAS_HAVE_SPEECH
  if (speech_) speech_->SayNow(note);
#endif
}

void RealDevices::OpenTerminal(const ScreenRequest& request) {
  TerminalOptions options;
  options.mouse = request.terminal_mouse;
  terminal_ = Terminal::Open(error_, options);
  if (!terminal_) return;
  Speaker* speaker = speaker_.speaker.get();
  // The listener keeps a plain pointer to the speaker, so Close removes it before destroying the
  // speaker.
  terminal_->SetHoldListener([speaker](bool held) { speaker->Hold(held); });
  clock_.SetSleeper(terminal_.get());
  display_ = terminal_.get();
  keyboard_ = terminal_.get();
}

void RealDevices::OpenReaderTerminal() {
  reader_ = ReaderTerminal::Open(error_);
  if (!reader_) return;
  narrating_ = std::make_unique<NarratingDevices>(*reader_, *reader_, *reader_);
  reader_->SetRereadListener([this](Reread reread) { reader_->Say(narrating_->Narration().ReadAgain(reread)); });
  clock_.SetSleeper(reader_.get());
  display_ = narrating_.get();
  keyboard_ = narrating_.get();
}

void RealDevices::OpenWindow(const ScreenRequest& request, double volume) {
#ifdef PROBLEMAS_HAVE_WINDOW
  WindowOptions options;
  options.scale = request.scale;
  options.square_pixels = request.square_pixels;
  window_ = Window::Open(options, error_);
  // The sound card after the window: a card that would not open leaves the sound library shutting its
  // audio down on a thread of its own, which must not meet the start of the library's video.
  if (window_) OpenSound(volume);
  // What the libraries said while the window and the sound opened is dropped; from now on standard error
  // is the player's own, with no terminal screen to spoil.
  stderr_hold_.DiscardSoFar();
  if (!window_) return;
  stderr_hold_.Release();
  // The game ends at once without unwinding when the display is gone: the speaker must stop first.
  window_->SetLostDisplayListener([this] { speaker_.speaker.reset(); });
  clock_.SetSleeper(window_.get());
  display_ = window_.get();
  keyboard_ = window_.get();
#ifdef PROBLEMAS_HAVE_SPEECH
  if (speech_) {
    narrating_ = std::make_unique<NarratingDevices>(*window_, *window_, *speech_);
    window_->SetRereadListener([this](Reread reread) { speech_->SayNow(narrating_->Narration().ReadAgain(reread)); });
    display_ = narrating_.get();
    keyboard_ = narrating_.get();
  }
#endif
#else
  (void)request;
  (void)volume;
#endif
}

Devices RealDevices::ForPc(TextScreen& screen) { return {screen, *keyboard_, clock_, *speaker_.speaker, *display_}; }

int RealDevices::Play(TextScreen& screen, const std::function<int(Devices)>& program) {
#ifdef PROBLEMAS_HAVE_WINDOW
  try {
    const int exit_code = program(ForPc(screen));
    // Reached only on a normal return; WindowClosed jumps past it, and other exceptions leave
    // Play.
    speaker_.speaker->Finish();
    return exit_code;
  } catch (const WindowClosed&) {
    // The player closed the window: a normal end, with the sound cut at once.
    return 0;
  }
#else
  const int exit_code = program(ForPc(screen));
  speaker_.speaker->Finish();
  return exit_code;
#endif
}

// Can run twice, by hand and from the destructor: each branch tests its pointer, which the first
// run has emptied.
void RealDevices::Close() {
  // Goes first because it was built on references to the reader, or to the window and speech_.
  narrating_.reset();
  if (reader_) {
    speaker_.speaker.reset();
    ascii_only_ = reader_->AsciiOnly();
    reader_->Close();
    clock_.SetSleeper(nullptr);
    reader_.reset();
  }
  if (terminal_) {
    terminal_->SetHoldListener(nullptr);
    speaker_.speaker.reset();
    // Read while the terminal still exists, as DrewAsciiOnly is asked after closing.
    ascii_only_ = terminal_->AsciiOnly();
    terminal_->Close();
    clock_.SetSleeper(nullptr);
    terminal_.reset();
  }
#ifdef PROBLEMAS_HAVE_WINDOW
  if (window_) {
    window_->SetLostDisplayListener(nullptr);
    window_->SetRereadListener(nullptr);
    speaker_.speaker.reset();
    window_->Close();
    clock_.SetSleeper(nullptr);
    window_.reset();
  }
#endif
#ifdef PROBLEMAS_HAVE_SPEECH
  // Follows the window, whose reread listener speaks through it.
  speech_.reset();
#endif
  display_ = nullptr;
  keyboard_ = nullptr;
  stderr_hold_.Release();
}

}  // namespace problemas
