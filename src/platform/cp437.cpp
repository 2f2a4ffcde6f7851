/*
 * Encodes the glyph of a CP437 byte as one, two or three UTF-8 bytes; no code point in the table
 * exceeds U+FFFF, so a four-byte form is never needed.
 */
#include "platform/cp437.hpp"

namespace problemas {

std::string Cp437ToUtf8(std::uint8_t byte) {
  const char32_t cp = kCp437ToUnicode[byte];
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

}  // namespace problemas
