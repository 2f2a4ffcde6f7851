#include "platform/web/dom_keys.hpp"

#include <array>
#include <optional>
#include <utility>

#include "platform/cp437.hpp"
#include "platform/keyboard.hpp"
#include "platform/pc_key_codes.hpp"

namespace problemas {

namespace {

constexpr std::array<std::pair<std::u32string_view, std::uint8_t>, 10> kNavigationKeys = {{
    {U"ArrowUp", scan::kUp},
    {U"ArrowDown", scan::kDown},
    {U"ArrowLeft", scan::kLeft},
    {U"ArrowRight", scan::kRight},
    {U"Home", scan::kHome},
    {U"End", scan::kEnd},
    {U"PageUp", scan::kPageUp},
    {U"PageDown", scan::kPageDown},
    {U"Insert", scan::kInsert},
    {U"Delete", scan::kDelete},
}};

std::optional<std::uint8_t> NavigationScan(std::u32string_view key) {
  for (const auto& [name, code] : kNavigationKeys) {
    if (key == name) return code;
  }
  return std::nullopt;
}

std::optional<std::uint8_t> FunctionKeyScan(std::u32string_view key, bool shift, bool alt) {
  if (key.size() < 2 || key.size() > 3 || key[0] != U'F' || key[1] == U'0') return std::nullopt;
  int number = 0;
  for (const char32_t digit : key.substr(1)) {
    if (digit < U'0' || digit > U'9') return std::nullopt;
    number = number * 10 + static_cast<int>(digit - U'0');
  }
  const std::uint8_t scan_code = scan::FunctionKey(number, shift, alt);
  if (scan_code == 0) return std::nullopt;
  return scan_code;
}

// The Alt code of the key at a place of the main block, named by the key it is on the PC's layout:
// "KeyQ", "Digit1", "Minus", "Equal".
std::optional<std::uint8_t> AltScan(std::u32string_view code) {
  char32_t key = 0;
  if (code.size() == 4 && code.starts_with(U"Key")) key = code[3];
  if (code.size() == 6 && code.starts_with(U"Digit")) key = code[5];
  if (code == U"Minus") key = U'-';
  if (code == U"Equal") key = U'=';
  const std::uint8_t scan_code = scan::AltChord(key);
  if (scan_code == 0) return std::nullopt;
  return scan_code;
}

void Extended(std::deque<std::uint8_t>& keys, std::uint8_t scan_code) {
  keys.push_back(0);
  keys.push_back(scan_code);
}

// A key whose meaning is the text it types: one character ("a", "ç", " "); names are longer.
bool IsTyped(std::u32string_view key) { return key.size() == 1; }

}  // namespace

DomKeyUse TranslateDomKey(const DomKeyPress& press, std::deque<std::uint8_t>& keys) {
  const std::u32string_view key = press.key;
  if (key == U"Enter") {
    if (press.alt) return DomKeyUse::kToggleFullScreen;
    keys.push_back(kEnter);
    return DomKeyUse::kGame;
  }
  if (key == U"Escape") {
    keys.push_back(kEscape);
    return DomKeyUse::kGame;
  }
  if (key == U"Backspace") {
    keys.push_back(kBackspace);
    return DomKeyUse::kGame;
  }
  if (key == U"Tab") {
    if (press.shift) {
      Extended(keys, scan::kShiftTab);
    } else {
      keys.push_back(kTab);
    }
    return DomKeyUse::kGame;
  }
  if (const auto scan_code = NavigationScan(key)) {
    Extended(keys, *scan_code);
    return DomKeyUse::kGame;
  }
  if (const auto scan_code = FunctionKeyScan(key, press.shift, press.alt)) {
    Extended(keys, *scan_code);
    return DomKeyUse::kGame;
  }
  if (!IsTyped(key)) return DomKeyUse::kBrowsers;
  // AltGr types characters; some systems report it as Ctrl+Alt as well.
  if (press.alt_graph) {
    // Falls through to the typed character.
  } else if (press.ctrl || press.meta) {
    // Ctrl and the system key with a character are the browser's (reload, copy, a new tab), and type no
    // text in the window either.
    return DomKeyUse::kBrowsers;
  } else if (press.alt) {
    const auto scan_code = AltScan(press.code);
    if (!scan_code) return DomKeyUse::kBrowsers;
    Extended(keys, *scan_code);
    return DomKeyUse::kGame;
  }
  const char32_t character = key[0];
  if (character < 0x20 || character == 0x7F || (character >= 0x80 && character < 0xA0)) return DomKeyUse::kBrowsers;
  const std::optional<std::uint8_t> byte = UnicodeToCp437(character);
  // The glyphs of the bytes below 32 would read as control keys (a typed note as Enter): dropped.
  if (!byte || *byte < 0x20) return DomKeyUse::kBrowsers;
  keys.push_back(*byte);
  return DomKeyUse::kGame;
}

}  // namespace problemas
