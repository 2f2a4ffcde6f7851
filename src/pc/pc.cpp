/*
 * Turns the screens' requests for text, colour, sound and keys into calls on the devices. Writing
 * changes only the screen object; the display is brought up to date when a pause or a key read
 * begins, so text written between two of these appears at once. Game reads pass through
 * ReadKeyByte, where the extended key handler may take a key, and then ReadStreamByte, while
 * ReadKeystroke goes straight to the latter. The sound and colour switches silence their services
 * without changing any timing.
 */
#include "pc/pc.hpp"

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

namespace problemas {

namespace {

constexpr int kToneFloorHz = 18;
constexpr std::size_t kMaxTextLength = 255;

// Plain A to Z only: an accented CP437 letter counts as a non-letter, so TypeText clicks before it
// when it follows a plain one.
bool IsTypeLetter(std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

const PointerTarget kAnywhereIsSpace[] = {{kWholeScreen, " "}};

}  // namespace

Pc::Pc(Devices devices) : devices_(devices) {}

// Working through logarithms can leave even a whole power, such as 2 to the 3, a hair off the
// integer, which matters to a caller that truncates.
double Pc::Power(double x, double y) { return std::exp(std::log(x) * y); }

void Pc::MoveTo(int row, int column) { devices_.screen.MoveCursor(row, column); }

void Pc::PutCharAt(int row, int column, std::uint8_t glyph) {
  MoveTo(row, column);
  WriteGlyph(glyph);
}

void Pc::ClearScreen() { devices_.screen.Clear(); }

// Replaces both colours, so a caller changing one passes the other as it now stands. The blink bit
// is carried over separately because Make is given colours alone.
void Pc::SetAttributePart(int foreground, int background) {
  const std::uint8_t blink = devices_.screen.CurrentAttribute() & Attribute::kBlink;
  devices_.screen.SetAttribute(static_cast<std::uint8_t>(Attribute::Make(foreground, background) | blink));
}

void Pc::SetColour(int colour) {
  if (!colour_on_) return;
  SetAttributePart(colour, Attribute::Background(devices_.screen.CurrentAttribute()));
}

void Pc::SetBackground(int colour) {
  if (!colour_on_) return;
  SetAttributePart(Attribute::Foreground(devices_.screen.CurrentAttribute()), colour);
}

void Pc::NewLines(int count) {
  for (int i = 0; i < count; ++i) devices_.screen.LineBreak();
}

void Pc::Spaces(int count) {
  for (int i = 0; i < count; ++i) devices_.screen.Write(' ');
}

void Pc::Write(std::string_view cp437_text) {
  for (char c : cp437_text) devices_.screen.Write(static_cast<std::uint8_t>(c));
}

void Pc::WriteGlyph(std::uint8_t glyph) { devices_.screen.Write(glyph); }

void Pc::WriteNumber(long value) { Write(std::to_string(value)); }

void Pc::TypeText(std::string_view cp437_text) {
  // The length cut comes first, so a "#" beyond the limit is never looked for.
  const std::string_view text = cp437_text.substr(0, kMaxTextLength);
  const std::string_view visible = text.substr(0, text.find('#'));
  for (std::size_t i = 0; i < visible.size(); ++i) {
    const auto c = static_cast<std::uint8_t>(visible[i]);
    // The click comes before the glyph is written, and its pause presents the screen, so a
    // finished word shows while it sounds. "PRIME UMA TECLA #" clicks three times, at the blank
    // after each word; a word that ends the text gets no click.
    if (i > 0 && !IsTypeLetter(c) && IsTypeLetter(static_cast<std::uint8_t>(visible[i - 1]))) WordClick();
    WriteGlyph(c);
  }
}

void Pc::TypeLine(std::string_view cp437_text) {
  TypeText(cp437_text);
  NewLines(1);
}

void Pc::WaitKey() {
  PromptBeep();
  ReadKeyByte(kAnywhereIsSpace);
}

void Pc::WaitKey(std::span<const PointerTarget> also) {
  std::vector<PointerTarget> targets(std::begin(kAnywhereIsSpace), std::end(kAnywhereIsSpace));
  targets.insert(targets.end(), also.begin(), also.end());
  PromptBeep();
  ReadKeyByte(targets);
}

// An up arrow arrives as 0, clicks once, and its scan code is then read without a second click.
// The result does not tell arrows from typed letters: the up arrow and a typed "D" both return
// command::kUp.
std::uint8_t Pc::ReadCommandKey(std::span<const PointerTarget> targets) {
  const std::uint8_t key = ReadKeyByte(targets);
  KeyClick();
  if (key != 0) return key;
  // The scan code came with its 0: a click cannot fall between them.
  const std::uint8_t scan_code = ReadKeyByte({});
  switch (scan_code) {
    case scan::kUp: return command::kUp;
    case scan::kDown: return command::kDown;
    case scan::kLeft: return command::kLeft;
    case scan::kRight: return command::kRight;
    default: return scan_code;
  }
}

// Tone(440.5, 12.9) asks for 441 Hz and waits 12 ms. The caller must end the sound with SpeakerOff
// or a later cue.
void Pc::Tone(double frequency, double duration) {
  if (sound_on_) StartTone(std::lround(frequency));
  Delay(static_cast<int>(std::trunc(duration)));
}

void Pc::Fanfare() {
  for (int i = 100; i >= 1; --i) {
    Tone(10.0 * i, 10.0 + std::sqrt(101.0 - i) / 10.0);
    Tone(10.0 * i + 100.0, 13.0);
    // This tone climbs from 0 Hz while the first falls from 1000. In the first two rounds it asks
    // for 0 and 10 Hz, which StartTone ignores, so the tone before it simply sounds 17 ms longer.
    Tone(1000.0 - 10.0 * i, 17.0);
  }
  // The step is -62.375 Hz. Each sweep plays 69 tones of 1 ms and its last is 758.5 Hz, well short
  // of the 10 in the formula.
  const double step = (10.0 - 5000.0) / 80.0;
  for (int sweep = 0; sweep < 5; ++sweep) {
    double frequency = 5000.0;
    for (int k = 78; k >= 10; --k) {
      Tone(frequency, 1.0 + std::sqrt(80.0 - k) / 10.0);
      frequency += step;
    }
  }
  SpeakerOff();
}

void Pc::PromptBeep() { Cue(400, 100); }
void Pc::KeyClick() { Cue(400, 10); }
void Pc::WordClick() { Cue(100, 100); }

// Ends in silence, so it also cuts off a tone that Tone had left sounding, even when sound is
// switched off.
void Pc::Cue(int hz, int ms) {
  if (sound_on_) StartTone(hz);
  Delay(ms);
  SpeakerOff();
}

void Pc::SpeakerOff() { devices_.speaker.NoSound(); }

void Pc::Delay(int ms) {
  // Presenting first keeps what was just written visible for the whole pause.
  PresentIfChanged();
  devices_.clock.Wait(ms);
}

void Pc::StartTone(long hz) {
  if (hz <= kToneFloorHz) return;
  devices_.speaker.Sound(static_cast<int>(hz));
}

std::uint8_t Pc::ReadKeyByte(std::span<const PointerTarget> targets) {
  for (;;) {
    const std::uint8_t byte = ReadStreamByte(targets);
    if (byte != 0 || key_handler_ == nullptr) return byte;
    // The scan code comes with its 0, so reading it now waits for nothing.
    const std::uint8_t scan_code = ReadStreamByte({});
    // The handler may draw, read keys itself or throw. Both bytes of the key are already consumed
    // and the read-ahead is set only after a refusal, so leaving by an exception strands nothing
    // for the next read. After a taken key the loop offers the targets again.
    if (!key_handler_->Take(scan_code)) {
      scan_code_read_ahead_ = scan_code;
      return byte;
    }
  }
}

std::uint8_t Pc::ReadStreamByte(std::span<const PointerTarget> targets) {
  PresentIfChanged();
  devices_.keyboard.OfferTargets(targets);
  std::uint8_t byte = 0;
  // Any value from 0 to 255 is a waiting scan code and -1 means none, hence the int. It is cleared
  // as it is handed over, so it is delivered once.
  if (scan_code_read_ahead_ >= 0) {
    byte = static_cast<std::uint8_t>(scan_code_read_ahead_);
    scan_code_read_ahead_ = -1;
  } else {
    byte = devices_.keyboard.ReadByte();
  }
  // Withdrawn as soon as the byte is in, since the caller's targets describe the screen as it was
  // for this read.
  devices_.keyboard.OfferTargets({});
  devices_.clock.Resync();
  return byte;
}

void Pc::Announce(std::string_view spoken) {
  // An area whose right and bottom lie before its left and top holds no cell, so no click can hit
  // it.
  const PointerTarget announcement{{0, 0, -1, -1}, "", std::string(spoken), TargetRole::kAnnouncement};
  devices_.keyboard.OfferTargets({&announcement, 1});
  devices_.keyboard.OfferTargets({});
}

// Skipping the handler lets a handler's own Take call this without being entered again, and makes
// F1 or F2 pressed there an ordinary answer.
Keystroke Pc::ReadKeystroke(std::span<const PointerTarget> targets) {
  Keystroke keystroke{ReadStreamByte(targets)};
  if (keystroke.byte == 0) keystroke.scan_code = ReadStreamByte({});
  return keystroke;
}

void Pc::PresentIfChanged() {
  if (devices_.screen.Version() == presented_version_) return;
  devices_.display.Present(devices_.screen);
  presented_version_ = devices_.screen.Version();
}

}  // namespace problemas
