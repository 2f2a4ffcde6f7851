#pragma once
// The console, keyboard and sound services that every screen uses. Every screen receives a Pc&; nothing
// reaches the devices any other way.

#include <cstdint>
#include <span>
#include <string_view>

#include "pc/colours.hpp"
#include "platform/cp437.hpp"
#include "platform/devices.hpp"
#include "platform/keyboard.hpp"
#include "platform/pointer.hpp"

namespace problemas {

// The command keys as ReadCommandKey returns them (the arrows as letters) and as the problems read them
// after FoldCommandKey: "O" (left) is a letter, "0" (abort) a digit.
namespace command {
inline constexpr std::uint8_t kUp = 'D';
inline constexpr std::uint8_t kDown = 'C';
inline constexpr std::uint8_t kLeft = 'O';
inline constexpr std::uint8_t kRight = 'P';
inline constexpr std::uint8_t kAbort = '0';
}  // namespace command

// A command key as the problems take it: every byte above "Z" lowered by 32 (lower case to capitals), then
// ESC read as kAbort.
constexpr std::uint8_t FoldCommandKey(std::uint8_t key) {
  if (key > 'Z') key = static_cast<std::uint8_t>(key - 32);
  if (key == kEscape) key = command::kAbort;
  return key;
}

// One keystroke as it was typed: an ordinary key's byte, or 0 and the scan code of an extended key.
struct Keystroke {
  std::uint8_t byte = 0;
  std::uint8_t scan_code = 0;  // only when byte is 0
};

// Extended keys that a screen of ours answers before the screen in play reads them: on a problem's screens,
// the help and back-to-menu keys.
class ExtendedKeyHandler {
 public:
  // The scan code of an extended key just typed at a read of the screen in play. True when the key was
  // taken: the read then goes on as if it had never been pressed (no click, nothing left for the next read).
  virtual bool Take(std::uint8_t scan_code) = 0;

 protected:
  ~ExtendedKeyHandler() = default;
};

class Pc {
 public:
  explicit Pc(Devices devices);

  // The player's two choices on the opening page. Without sound every pause still takes its time; without
  // colour the colour services do nothing and the attribute in force stays. The speaker hears of the
  // sound's: a device may let its output rest while the sound is off, or tell a player who wants sound
  // that it has none to give.
  bool SoundOn() const { return sound_on_; }
  void SetSoundOn(bool on) {
    sound_on_ = on;
    devices_.speaker.SetInUse(on);
  }
  bool ColourOn() const { return colour_on_; }
  void SetColourOn(bool on) { colour_on_ = on; }

  // x to the power y, computed as e^(ln x * y), for x > 0.
  static double Power(double x, double y);

  // 0-based row first, then 0-based column; a position off the screen leaves the cursor where it is.
  void MoveTo(int row, int column);
  void PutCharAt(int row, int column, std::uint8_t glyph);
  // The whole screen blank in the current attribute, cursor to the top-left corner.
  void ClearScreen();
  void SetColour(int colour);      // 0..15, only if ColourOn
  void SetBackground(int colour);  // 0..7, only if ColourOn
  void NewLines(int count);
  void Spaces(int count);

  // Plain writing at the cursor, with no pause.
  void Write(std::string_view cp437_text);
  void WriteGlyph(std::uint8_t glyph);
  void WriteNumber(long value);

  // Typewriter output of what stands before the first "#": one WordClick before each non-letter that
  // follows a letter.
  void TypeText(std::string_view cp437_text);
  void TypeLine(std::string_view cp437_text);

  // PromptBeep, then one key byte, discarded. The scan code of an extended key stays for the next read.
  // A click anywhere is the space bar.
  void WaitKey();
  // The same, the read also offering `also` after the Space that a click anywhere types: a verdict's
  // words, declared for whoever hears the screen.
  void WaitKey(std::span<const PointerTarget> also);
  // One key, with its click; arrows come back as command::kUp, kDown, kLeft, kRight ("D", "C", "O", "P"),
  // any other extended key as its scan code.
  //
  // `targets` are what a click or a tap types while this one read waits: the screen states them at every
  // read from what it shows and would accept now, so no target outlives the read it was made for. While
  // the program is busy between reads the keyboard is offered none, and a click there types nothing.
  std::uint8_t ReadCommandKey(std::span<const PointerTarget> targets = {});

  // While a handler is set, every extended key typed at a read (WaitKey's as well as ReadCommandKey's) is
  // offered to it first; a key it leaves reads exactly as without it. nullptr: none.
  void SetExtendedKeyHandler(ExtendedKeyHandler* handler) { key_handler_ = handler; }
  // Tells whoever hears the screen what is under way while no key is read for a while (the title playing):
  // `spoken` is offered as an announcement and taken back at once. The screen and the keys are untouched.
  void Announce(std::string_view spoken);
  // One whole keystroke for a page of ours over the screen: no click, no beep and no handler, and an
  // extended key is taken whole, so that nothing of it reaches the screen beneath.
  Keystroke ReadKeystroke(std::span<const PointerTarget> targets);

  // The whole text screen (cells, cursor, attribute) as it stands, and back: what a page shown over the
  // screen covers and gives back.
  TextScreen SaveScreen() const { return devices_.screen; }
  void RestoreScreen(const TextScreen& saved) { devices_.screen.Restore(saved); }

  // Where the next character goes: a screen that has just written a prompt finds its targets from here.
  int CursorRow() const { return devices_.screen.CursorRow(); }
  int CursorColumn() const { return devices_.screen.CursorColumn(); }

  // Starts the tone (if SoundOn) at the frequency rounded half away from zero and waits the duration
  // truncated to whole milliseconds. The tone keeps sounding afterwards.
  void Tone(double frequency, double duration);
  // The success melody: 4346 ms, silent at the end.
  void Fanfare();
  void PromptBeep();  // 400 Hz for 100 ms
  void KeyClick();    // 400 Hz for 10 ms
  void WordClick();   // 100 Hz for 100 ms

  // The speaker off, whatever SoundOn says.
  void SpeakerOff();
  // A plain wait of ms milliseconds.
  void Delay(int ms);

 private:
  // The timer cannot play 18 Hz or less: such a request leaves the speaker as it was.
  void StartTone(long hz);
  void Cue(int hz, int ms);
  // A byte of the key stream for the screen in play: an extended key its handler takes is answered here
  // and the read goes on.
  std::uint8_t ReadKeyByte(std::span<const PointerTarget> targets);
  // A byte of the key stream as it comes; the scan code that the handler was shown and left comes first.
  std::uint8_t ReadStreamByte(std::span<const PointerTarget> targets);
  void PresentIfChanged();
  void SetAttributePart(int foreground, int background);

  Devices devices_;
  bool sound_on_ = true;
  bool colour_on_ = true;
  std::uint64_t presented_version_ = ~std::uint64_t{0};
  ExtendedKeyHandler* key_handler_ = nullptr;
  // A scan code read ahead to show the handler, which left it: the next read gets it, as the PC gave it.
  int scan_code_read_ahead_ = -1;
};

}  // namespace problemas
