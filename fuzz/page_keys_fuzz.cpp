// Random key presses, as the page receives them from the browser (any key and code strings, the names it
// knows and the ones it does not, any modifiers), through the page's key translation: nothing crashes,
// keys come out only when the game takes the press, and nothing comes out but the PC's key bytes.

#include <array>
#include <string>

#include "fuzz_support.hpp"
#include "platform/web/page_keys.hpp"

namespace {

using problemas::fuzz::Require;

// Names a browser gives, so that the fuzzer reaches every branch at once; any other string is made up.
constexpr std::array<std::u32string_view, 24> kKeyNames = {
    U"Enter", U"Escape", U"Backspace", U"Tab",      U"ArrowUp", U"ArrowDown",    U"ArrowLeft", U"ArrowRight",
    U"Home",  U"End",    U"PageUp",    U"PageDown", U"Insert",  U"Delete",       U"F1",        U"F10",
    U"F12",   U"F13",    U"F0",        U"F01",      U"Dead",    U"Unidentified", U"Shift",     U"AltGraph"};
constexpr std::array<std::u32string_view, 12> kCodeNames = {U"KeyA",        U"KeyQ",  U"KeyZ",  U"Digit0",
                                                            U"Digit9",      U"Minus", U"Equal", U"Numpad8",
                                                            U"NumpadEnter", U"Key",   U"Digit", U"IntlBackslash"};

std::u32string Text(problemas::fuzz::ByteReader& input, const std::u32string_view* names, std::size_t count) {
  const std::uint8_t choice = input.Byte();
  if (choice % 2 == 0) return std::u32string(names[(choice / 2) % count]);
  // Made up: a few code points of any value, ASCII more often than not.
  std::u32string text;
  const int length = input.Byte() % 5;
  for (int i = 0; i < length; ++i) {
    const std::uint8_t kind = input.Byte();
    text.push_back(kind & 1 ? static_cast<char32_t>(input.Word()) : static_cast<char32_t>(input.Byte()));
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  problemas::fuzz::Tally();
  problemas::KeyStream keys{problemas::KeyStream::kUnbounded};
  problemas::fuzz::ByteReader input{data, size};
  while (input.size > 0) {
    const std::u32string key = Text(input, kKeyNames.data(), kKeyNames.size());
    const std::u32string code = Text(input, kCodeNames.data(), kCodeNames.size());
    const std::uint8_t held = input.Byte();
    problemas::DomKeyPress press{key, code};
    press.shift = held & 1;
    press.ctrl = held & 2;
    press.alt = held & 4;
    press.meta = held & 8;
    press.alt_graph = held & 16;
    const std::size_t before = keys.Bytes();
    const problemas::DomKeyUse use = problemas::TranslatePageKey(press, keys);
    const bool reread = use == problemas::DomKeyUse::kReadScreen || use == problemas::DomKeyUse::kReadBoard ||
                        use == problemas::DomKeyUse::kReadLast;
    Require(use == problemas::DomKeyUse::kGame || use == problemas::DomKeyUse::kBrowsers ||
                use == problemas::DomKeyUse::kToggleFullScreen || reread,
            "a press is the game's, the browser's, the full-screen switch or a re-reading");
    Require(!reread || (press.alt && press.shift && !press.ctrl && !press.meta && !press.alt_graph),
            "only Alt+Shift re-reads");
    Require((keys.Bytes() > before) == (use == problemas::DomKeyUse::kGame),
            "keys come out exactly when the game takes the press");
  }
  const std::vector<std::uint8_t> bytes = keys.PopAll();
  problemas::fuzz::RequirePcKeyStream(bytes);
  problemas::fuzz::Tally().Add(bytes.size(), true);
  return 0;
}
