#include "platform/web/dom_keys.hpp"

#include <array>
#include <optional>
#include <utility>

#include "platform/cp437.hpp"
#include "platform/keyboard.hpp"

namespace problemas {

namespace {

// PC scan codes of keys that have no named constant in the keyboard header.
constexpr std::uint8_t kShiftTabScan = 15;
constexpr std::uint8_t kShiftF1Scan = 84;  // Shift+F1..F10 are 84..93
constexpr std::uint8_t kShiftF11Scan = 135;
constexpr std::uint8_t kShiftF12Scan = 136;
// Alt with the digit row: Alt+1..Alt+0 are 120..129, then Alt+- and Alt+=.
constexpr std::uint8_t kAltDigitOneScan = 120;
constexpr std::uint8_t kAltMinusScan = 130;
constexpr std::uint8_t kAltEqualsScan = 131;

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

// The letter rows as the PC numbers them: Q..P from 16, A..L from 30, Z..M from 44.
constexpr std::array<std::pair<std::u32string_view, std::uint8_t>, 3> kLetterRows = {{
    {U"QWERTYUIOP", 16},
    {U"ASDFGHJKL", 30},
    {U"ZXCVBNM", 44},
}};

std::optional<std::uint8_t> NavigationScan(std::u32string_view key) {
  for (const auto& [name, code] : kNavigationKeys) {
    if (key == name) return code;
  }
  return std::nullopt;
}

std::optional<std::uint8_t> FunctionKeyScan(std::u32string_view key, bool shift) {
  if (key.size() < 2 || key.size() > 3 || key[0] != U'F') return std::nullopt;
  int number = 0;
  for (const char32_t digit : key.substr(1)) {
    if (digit < U'0' || digit > U'9') return std::nullopt;
    number = number * 10 + static_cast<int>(digit - U'0');
  }
  if (key[1] == U'0') return std::nullopt;
  if (number >= 1 && number <= 10) {
    return static_cast<std::uint8_t>((shift ? kShiftF1Scan : scan::kF1) + (number - 1));
  }
  if (number == 11) return shift ? kShiftF11Scan : scan::kF11;
  if (number == 12) return shift ? kShiftF12Scan : scan::kF12;
  return std::nullopt;
}

// The Alt code of the key at a place of the main block: "KeyQ", "Digit1", "Minus", "Equal".
std::optional<std::uint8_t> AltScan(std::u32string_view code) {
  if (code.size() == 4 && code.starts_with(U"Key")) {
    for (const auto& [row, first] : kLetterRows) {
      const std::size_t at = row.find(code[3]);
      if (at != std::u32string_view::npos) return static_cast<std::uint8_t>(first + at);
    }
    return std::nullopt;
  }
  if (code.size() == 6 && code.starts_with(U"Digit") && code[5] >= U'0' && code[5] <= U'9') {
    // The row runs 1..9 then 0.
    const int digit = static_cast<int>(code[5] - U'0');
    return static_cast<std::uint8_t>(kAltDigitOneScan + (digit == 0 ? 9 : digit - 1));
  }
  if (code == U"Minus") return kAltMinusScan;
  if (code == U"Equal") return kAltEqualsScan;
  return std::nullopt;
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
      Extended(keys, kShiftTabScan);
    } else {
      keys.push_back(kTab);
    }
    return DomKeyUse::kGame;
  }
  if (const auto scan_code = NavigationScan(key)) {
    Extended(keys, *scan_code);
    return DomKeyUse::kGame;
  }
  if (const auto scan_code = FunctionKeyScan(key, press.shift)) {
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
