/*
 * Finds navigation keys in the shared table by name or keypad character, and turns typed text into
 * the CP437 bytes that go into a key stream.
 */
#include "platform/key_names.hpp"

#include "platform/cp437.hpp"

namespace problemas {

std::optional<std::uint8_t> NavigationScanNamed(std::u32string_view name) {
  for (const NavigationKey& key : kNavigationKeys) {
    if (key.name == name) return key.scan_code;
  }
  return std::nullopt;
}

std::optional<std::uint8_t> KeypadNavigationScan(char keypad_key) {
  for (const NavigationKey& key : kNavigationKeys) {
    if (key.keypad == keypad_key) return key.scan_code;
  }
  return std::nullopt;
}

std::optional<std::uint8_t> TypedCharacterByte(char32_t character) {
  if (character < 0x20 || character == 0x7F || (character >= 0x80 && character < 0xA0)) return std::nullopt;
  const std::optional<std::uint8_t> byte = UnicodeToCp437(character);
  if (!byte || *byte < 0x20) return std::nullopt;
  return byte;
}

bool PushTypedText(std::string_view utf8, KeyStream& keys) {
  bool all = true;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::optional<char32_t> code_point = DecodeUtf8(utf8, i);
    // DecodeUtf8 has already moved i past the bad first byte, so the loop still advances.
    if (!code_point) continue;
    // The push stands before && so that later characters are still tried after one has found no
    // room.
    if (const auto byte = TypedCharacterByte(*code_point)) all = keys.PushCharacter(*byte) && all;
  }
  return all;
}

}  // namespace problemas
