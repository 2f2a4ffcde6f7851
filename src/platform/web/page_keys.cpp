#include "platform/web/page_keys.hpp"

#include <optional>

#include "platform/key_names.hpp"
#include "platform/keyboard.hpp"
#include "platform/pc_key_codes.hpp"

namespace problemas {

namespace {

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

// Alt+Shift with L, J or U: a re-reading key. The letter is the one typed; where the layout types none (a
// Mac's Option gives another character), the key's place names it.
std::optional<DomKeyUse> RereadingKey(const DomKeyPress& press) {
  if (!press.alt || !press.shift || press.ctrl || press.meta || press.alt_graph) return std::nullopt;
  char32_t letter = 0;
  if (press.key.size() == 1 &&
      ((press.key[0] >= U'A' && press.key[0] <= U'Z') || (press.key[0] >= U'a' && press.key[0] <= U'z'))) {
    letter = press.key[0] | 0x20;
  } else if (press.code.size() == 4 && press.code.starts_with(U"Key")) {
    letter = press.code[3] | 0x20;
  }
  const std::optional<Reread> reread = RereadOfLetter(letter);
  if (!reread) return std::nullopt;
  return UseOfReread(*reread);
}

// A key whose meaning is the text it types: one character ("a", "ç", " "); names are longer.
bool IsTyped(std::u32string_view key) { return key.size() == 1; }

}  // namespace

DomKeyUse TranslatePageKey(const DomKeyPress& press, KeyStream& keys) {
  if (const auto reread = RereadingKey(press)) return *reread;
  const std::u32string_view key = press.key;
  if (key == U"Enter") {
    if (press.alt) return DomKeyUse::kToggleFullScreen;
    keys.PushCharacter(kEnter);
    return DomKeyUse::kGame;
  }
  if (key == U"Escape") {
    keys.PushCharacter(kEscape);
    return DomKeyUse::kGame;
  }
  if (key == U"Backspace") {
    keys.PushCharacter(kBackspace);
    return DomKeyUse::kGame;
  }
  // No screen takes Tab, and on the page it is how a keyboard reaches the page's own controls.
  if (key == U"Tab") return DomKeyUse::kBrowsers;
  if (const auto scan_code = NavigationScanNamed(key)) {
    keys.PushExtended(*scan_code);
    return DomKeyUse::kGame;
  }
  if (const auto scan_code = FunctionKeyScan(key, press.shift, press.alt)) {
    keys.PushExtended(*scan_code);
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
    keys.PushExtended(*scan_code);
    return DomKeyUse::kGame;
  }
  const std::optional<std::uint8_t> byte = TypedCharacterByte(key[0]);
  if (!byte) return DomKeyUse::kBrowsers;
  keys.PushCharacter(*byte);
  return DomKeyUse::kGame;
}

}  // namespace problemas
