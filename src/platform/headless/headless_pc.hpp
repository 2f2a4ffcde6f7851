#pragma once
// The PC of tests, benchmarks and fuzzers: scripted keys, a virtual clock, a speaker that logs, and the
// text screen itself to inspect.

#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/devices.hpp"
#include "platform/key_stream.hpp"

namespace problemas {

// Thrown by a read that finds the script empty: a test plays a screen up to a point and then looks at it.
struct KeysExhausted : std::runtime_error {
  KeysExhausted() : std::runtime_error("the scripted keys are used up") {}
};

// A typist who follows a script, through the PC's type-ahead buffer (the KeyStream of the real keyboards):
// the script's keys go into the buffer as room allows, the typist waiting while its 15 keystrokes are
// unread, so that a script typed far ahead (a whole solution) is read whole and in order. A click in the
// script waits until the buffer is empty, then stands where the player clicked the screen as it waits:
// the keys of the target under it against the targets of that read go in whole, however many; a click on
// nothing is used up and types nothing. A burst is struck at once, waiting for nothing: what does not fit
// in the buffer is lost, as a player's keys typed while the program is busy.
class ScriptedKeyboard final : public Keyboard {
 public:
  std::uint8_t ReadByte() override;
  void OfferTargets(std::span<const PointerTarget> targets) override;

  // Ordinary keys: each byte of the text (CP437) is one key.
  ScriptedKeyboard& Type(std::string_view text);
  ScriptedKeyboard& Key(std::uint8_t byte);
  ScriptedKeyboard& Escape() { return Key(kEscape); }
  ScriptedKeyboard& Enter() { return Key(kEnter); }
  // An extended key: 0, then the scan code (a 0 followed by another byte is one keystroke).
  ScriptedKeyboard& Extended(std::uint8_t scan_code);
  ScriptedKeyboard& Up() { return Extended(scan::kUp); }
  ScriptedKeyboard& Down() { return Extended(scan::kDown); }
  ScriptedKeyboard& Left() { return Extended(scan::kLeft); }
  ScriptedKeyboard& Right() { return Extended(scan::kRight); }
  ScriptedKeyboard& F(int number);  // F1..F12
  // A click on the 0-based (row, column) cell.
  ScriptedKeyboard& Click(int row, int column);
  // Keys in the stream's own form (0 and a scan code for an extended key) struck all at once when the
  // script reaches them, into the buffer as it is then.
  ScriptedKeyboard& Burst(std::string_view key_bytes);

  // Key bytes and clicks not yet read: those of the script and those waiting in the buffer.
  std::size_t Pending() const;
  std::uint64_t BytesRead() const { return bytes_read_; }
  // Clicks reached, and those of them that fell on a target.
  std::uint64_t ClicksReached() const { return clicks_reached_; }
  std::uint64_t ClicksOnTargets() const { return clicks_on_targets_; }
  // Keys of bursts that found no room and were lost.
  std::uint64_t KeysLost() const { return keys_lost_; }
  // The targets offered now: none while the program is busy; after a read that found the script empty,
  // that read's.
  const std::vector<PointerTarget>& OfferedTargets() const { return targets_; }
  // The type-ahead buffer, as the last read left it.
  const KeyStream& Buffer() const { return buffer_; }
  // Called before every read, with the script still holding the byte about to be read (if any).
  std::function<void()> before_read;

 private:
  enum class StepKind : std::uint8_t { kKey, kClick, kBurst };
  struct Step {
    StepKind kind;
    std::uint8_t byte;
    int row;
    int column;
    std::string burst;
  };
  // Moves what the typist can type now from the script into the buffer.
  void TypeIntoBuffer();

  std::deque<Step> script_;
  KeyStream buffer_;
  std::vector<PointerTarget> targets_;
  std::uint64_t bytes_read_ = 0;
  std::uint64_t clicks_reached_ = 0;
  std::uint64_t clicks_on_targets_ = 0;
  std::uint64_t keys_lost_ = 0;
};

class VirtualClock final : public Clock {
 public:
  void Wait(int ms) override {
    if (ms > 0) now_ += ms;
  }
  std::int64_t Now() const override { return now_; }

 private:
  std::int64_t now_ = 0;
};

struct SpeakerEvent {
  std::int64_t time_ms;
  int hz;  // 0: the speaker stopped
  friend bool operator==(const SpeakerEvent&, const SpeakerEvent&) = default;
};

class RecordingSpeaker final : public Speaker {
 public:
  explicit RecordingSpeaker(const Clock& clock) : clock_(clock) {}
  void Sound(int hz) override;
  void NoSound() override;

  // Every change of the speaker, in order; a repeated stop while silent is logged too.
  const std::vector<SpeakerEvent>& Events() const { return events_; }
  int CurrentHz() const { return hz_; }
  void ClearLog() { events_.clear(); }

 private:
  const Clock& clock_;
  int hz_ = 0;
  std::vector<SpeakerEvent> events_;
};

class CountingDisplay final : public Display {
 public:
  void Present(const TextScreen&) override { ++presents_; }
  std::uint64_t Presents() const { return presents_; }

 private:
  std::uint64_t presents_ = 0;
};

struct HeadlessPc {
  TextScreen screen;
  ScriptedKeyboard keys;
  VirtualClock clock;
  RecordingSpeaker speaker{clock};
  CountingDisplay display;

  Devices AsDevices() { return Devices{screen, keys, clock, speaker, display}; }
  // The glyphs of a 0-based screen row, trailing blanks kept (80 characters).
  std::string Row(int row) const { return screen.RowText(row); }
  // A 0-based row and column.
  const Cell& CellAt(int row, int column) const { return screen.At(row, column); }
};

}  // namespace problemas
