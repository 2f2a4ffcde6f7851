#pragma once
// What every backend's key translation shares: the navigation keys (by the browser's name and on the
// keypad without NumLock) and which typed characters are keys of the PC. The backends differ only in how
// their library names a key.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/key_stream.hpp"
#include "platform/keyboard.hpp"

namespace problemas {

struct NavigationKey {
  std::uint8_t scan_code;
  std::u32string_view name;  // as a browser names the key
  char keypad;               // the keypad's key that gives it with NumLock off
};

inline constexpr std::array<NavigationKey, 10> kNavigationKeys = {{
    {scan::kUp, U"ArrowUp", '8'},
    {scan::kDown, U"ArrowDown", '2'},
    {scan::kLeft, U"ArrowLeft", '4'},
    {scan::kRight, U"ArrowRight", '6'},
    {scan::kHome, U"Home", '7'},
    {scan::kEnd, U"End", '1'},
    {scan::kPageUp, U"PageUp", '9'},
    {scan::kPageDown, U"PageDown", '3'},
    {scan::kInsert, U"Insert", '0'},
    {scan::kDelete, U"Delete", '.'},
}};

// The scan code of the navigation key of that name, if it is one.
std::optional<std::uint8_t> NavigationScanNamed(std::u32string_view name);
// The scan code the keypad's key ('0'..'9', '.') gives with NumLock off; none for '5' and any other.
std::optional<std::uint8_t> KeypadNavigationScan(char keypad_key);

// The byte a typed character gives: its glyph's byte in code page 437. None for a control character (its
// key comes as a key press, not as text), for a glyph of the bytes below 32 (as a key it would read as a
// control key: a typed note as Enter) and for a character the code page lacks, which the PC could not type.
std::optional<std::uint8_t> TypedCharacterByte(char32_t character);
// Every character of the UTF-8 text that is a key, in order; a malformed sequence is skipped. False when
// any key was dropped because the stream was full.
bool PushTypedText(std::string_view utf8, KeyStream& keys);

}  // namespace problemas
