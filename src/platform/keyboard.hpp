#pragma once
// The PC keyboard: a queue of key bytes.

#include <cstdint>
#include <span>

#include "platform/pointer.hpp"

namespace problemas {

// PC scan codes delivered after a 0 byte for the extended keys.
namespace scan {
inline constexpr std::uint8_t kHome = 71;
inline constexpr std::uint8_t kUp = 72;
inline constexpr std::uint8_t kPageUp = 73;
inline constexpr std::uint8_t kLeft = 75;
inline constexpr std::uint8_t kRight = 77;
inline constexpr std::uint8_t kEnd = 79;
inline constexpr std::uint8_t kDown = 80;
inline constexpr std::uint8_t kPageDown = 81;
inline constexpr std::uint8_t kInsert = 82;
inline constexpr std::uint8_t kDelete = 83;
inline constexpr std::uint8_t kF1 = 59;  // F1..F10 are 59..68
inline constexpr std::uint8_t kF11 = 133;
inline constexpr std::uint8_t kF12 = 134;
}  // namespace scan

inline constexpr std::uint8_t kEscape = 27;
inline constexpr std::uint8_t kEnter = 13;
inline constexpr std::uint8_t kBackspace = 8;
inline constexpr std::uint8_t kTab = 9;

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Blocks until a byte is available. An ordinary key is its character; an extended key is 0 followed by
  // its scan code. Keys typed while the program was busy come out in the order they were typed.
  virtual std::uint8_t ReadByte() = 0;
  // The screen's click targets while the program waits for a key, none while it is busy. A keyboard that
  // can be pointed at types the keys of the target under a click; the others ignore them.
  virtual void OfferTargets(std::span<const PointerTarget> targets) { (void)targets; }
};

}  // namespace problemas
