#pragma once
// The real PC the game plays on: which display and keyboard (the terminal or the window), which speaker.
// The only place that knows the real backends, besides main.cpp.

#include <functional>
#include <memory>
#include <string>

#include "command_line.hpp"
#include "platform/audio/open_speaker.hpp"
#include "platform/devices.hpp"
#include "platform/narration/narrated_devices.hpp"
#include "platform/real/real_clock.hpp"
#include "platform/real/stderr_hold.hpp"
#include "platform/reread_keys.hpp"
#include "platform/terminal/reader_terminal.hpp"
#include "platform/terminal/terminal.hpp"
#include "platform/text_screen.hpp"
#ifdef PROBLEMAS_HAVE_WINDOW
#include "platform/window/window.hpp"
#endif
#ifdef PROBLEMAS_HAVE_SPEECH
#include "platform/speech/speech.hpp"
#endif

namespace problemas {

// Whether this build can open a window at all.
bool HaveWindow();
// Whether this build can speak in the window (--speech).
bool HaveSpeech();

class RealDevices {
 public:
  // Opens the sound card (or silence), its loudness a fraction of full, and the terminal or the window.
  // Standard error is held back from the first moment: the sound library may print there while it looks
  // for a card. A card that cannot be had is told on the screen's front end (the terminal's margin or
  // status line, a plain line, the window's title) once the player wants sound: at once when
  // sound_asked (the player set the loudness), else when the game switches its sound on (the answer
  // "S"); a player who wants none is told nothing.
  explicit RealDevices(const ScreenRequest& request = {}, double volume = 1.0, bool sound_asked = false);
  ~RealDevices() { Close(); }
  RealDevices(const RealDevices&) = delete;
  RealDevices& operator=(const RealDevices&) = delete;

  // False, with Error() saying why, when there is nothing to play on.
  bool Ready() const { return display_ != nullptr; }
  const std::string& Error() const { return error_; }

  Devices ForPc(TextScreen& screen);

  // Runs the program on these devices and gives its exit code. At its normal end the sound already
  // scheduled (the last key's click) is played to its end; a closed window is a normal end too (exit
  // code 0), with the sound cut at once. An ending signal goes on to the caller.
  int Play(TextScreen& screen, const std::function<int(Devices)>& program);
  // Silent first, then the terminal back (or the window gone), then what standard error held. The two
  // notes below are for after that.
  void Close();

  // The locale could not show the glyphs.
  bool DrewAsciiOnly() const { return ascii_only_; }
  // Why the game played without the sound the player wanted; empty when it had sound or the player
  // wanted none.
  std::string WithoutSound() const { return sound_wanted_ ? without_sound_ : std::string(); }

 private:
  void OpenSound(double volume);
  void OpenTerminal(const ScreenRequest& request);
  void OpenReaderTerminal();
  void OpenWindow(const ScreenRequest& request, double volume);
  // The player wants sound: a card that cannot be had is told, once.
  void TellWithoutSound();

  StderrHold stderr_hold_;
  RealClock clock_;
  SpeakerChoice speaker_;
  std::unique_ptr<Terminal> terminal_;
  std::unique_ptr<ReaderTerminal> reader_;
#ifdef PROBLEMAS_HAVE_WINDOW
  std::unique_ptr<Window> window_;
#endif
#ifdef PROBLEMAS_HAVE_SPEECH
  std::unique_ptr<Speech> speech_;
#endif
  // The display and keyboard told to a player who hears them (--screen-reader, --speech).
  std::unique_ptr<NarratingDevices> narrating_;
  Display* display_ = nullptr;
  Keyboard* keyboard_ = nullptr;
  std::string error_;
  bool ascii_only_ = false;
  std::string without_sound_;
  bool sound_wanted_ = false;
  bool told_without_sound_ = false;
};

}  // namespace problemas
