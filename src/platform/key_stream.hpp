#pragma once
// The PC's type-ahead buffer: the keystrokes typed that the program has not read yet. Every backend's key
// translator pushes into one; the backend's keyboard reads from it.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <span>
#include <string_view>
#include <vector>

#include "platform/pointer.hpp"

namespace problemas {

class KeyStream {
 public:
  // The PC's BIOS kept 15 keystrokes; a keystroke that came while they were all unread was lost.
  static constexpr std::size_t kPcCapacity = 15;
  static constexpr std::size_t kUnbounded = std::numeric_limits<std::size_t>::max();

  explicit KeyStream(std::size_t capacity_keystrokes = kPcCapacity) : capacity_(capacity_keystrokes) {}

  // An ordinary key: its byte. False when the buffer was full and the key was dropped.
  bool PushCharacter(std::uint8_t byte);
  // An extended key: 0 then its scan code, one keystroke.
  bool PushExtended(std::uint8_t scan_code);
  // Key bytes in the stream's own form (0 and a scan code for an extended key), keystroke by keystroke;
  // those that do not fit are dropped. False when any was dropped.
  bool PushKeys(std::string_view key_bytes);

  bool Empty() const { return bytes_.empty(); }
  // Whether a keystroke more would be kept now.
  bool HasRoom() const { return Fits(1); }
  // The next byte; the stream is not empty.
  std::uint8_t Pop();
  // Everything unread, in order, the stream emptied: what a test or a fuzzer looks at.
  std::vector<std::uint8_t> PopAll();
  // Unread keystrokes (an extended key whose 0 was read still counts until its scan code is read).
  std::size_t Keystrokes() const { return keystrokes_; }
  std::size_t Bytes() const { return bytes_.size(); }

  // The targets of the screen as the program waits for a key; none while it is busy.
  void OfferTargets(std::span<const PointerTarget> targets) { targets_.assign(targets.begin(), targets.end()); }
  // A click on the cell types all the keys of the target under it, however many. The targets are the
  // screen's as it waits with nothing unread: while keys typed or clicked before wait unread, the screen
  // they will change is not the one clicked on, and the click gives nothing. False when it gave nothing.
  bool Click(int row, int column);

 private:
  // A click's keys may hold more than the buffer's size.
  bool Fits(std::size_t keystrokes) const { return keystrokes_ <= capacity_ && capacity_ - keystrokes_ >= keystrokes; }

  struct Byte {
    std::uint8_t value;
    bool ends_keystroke;  // false for the 0 of an extended key: its keystroke ends with the scan code
  };
  void Append(std::uint8_t value, bool ends_keystroke);

  std::size_t capacity_;
  std::size_t keystrokes_ = 0;
  std::deque<Byte> bytes_;
  std::vector<PointerTarget> targets_;
};

}  // namespace problemas
