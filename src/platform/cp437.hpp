#pragma once
// Code page 437: the glyph of every byte as a Unicode code point, and the `_cp437` literal that turns a
// UTF-8 source literal into CP437 bytes at compile time.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace problemas {

// Sixteen glyphs a line, as the code page is printed.
// clang-format off
inline constexpr std::array<char32_t, 256> kCp437ToUnicode = {
    // 0x00: the control bytes are glyphs on the PC screen.
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',
    // 0x20
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'⌂',
    // 0x80
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0',
};
// clang-format on

// The CP437 byte whose glyph is the code point. Printable ASCII maps to itself; the glyphs of the bytes
// 1..31 (arrows, card suits) map to those bytes, which a keyboard reader may prefer to drop, since as keys
// they read as control characters.
constexpr std::optional<std::uint8_t> UnicodeToCp437(char32_t code_point) {
  if (code_point >= 0x20 && code_point < 0x7F) return static_cast<std::uint8_t>(code_point);
  for (int byte = 1; byte < 256; ++byte) {
    if (kCp437ToUnicode[byte] == code_point) return static_cast<std::uint8_t>(byte);
  }
  return std::nullopt;
}

// The glyph of a CP437 byte as UTF-8.
std::string Cp437ToUtf8(std::uint8_t byte);

// The code point of the UTF-8 sequence at text[i], moving i past it; nullopt for a malformed sequence
// (cut short, overlong, a surrogate, past U+10FFFF), past whose first byte i then moves.
constexpr std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
  const unsigned char lead = byte(i++);
  if (lead < 0x80) return lead;
  std::size_t extra = 0;
  char32_t code_point = 0;
  char32_t smallest = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, code_point = lead & 0x1Fu, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, code_point = lead & 0x0Fu, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, code_point = lead & 0x07u, smallest = 0x10000;
  } else {
    return std::nullopt;
  }
  if (i + extra > text.size()) return std::nullopt;
  for (std::size_t k = 0; k < extra; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return std::nullopt;
    code_point = (code_point << 6) | (byte(i + k) & 0x3Fu);
  }
  if (code_point < smallest || code_point > 0x10FFFF || (code_point >= 0xD800 && code_point <= 0xDFFF)) {
    return std::nullopt;
  }
  i += extra;
  return code_point;
}

namespace cp437_detail {

template <std::size_t N>
struct Utf8Source {
  char bytes[N]{};
  consteval Utf8Source(const char (&text)[N]) {
    for (std::size_t i = 0; i < N; ++i) bytes[i] = text[i];
  }
  static constexpr std::size_t size = N - 1;  // without the terminating 0
};

// Decodes one UTF-8 sequence at position i; a malformed sequence is a compile error.
template <std::size_t N>
constexpr char32_t DecodeAt(const Utf8Source<N>& source, std::size_t& i) {
  const std::optional<char32_t> code_point = DecodeUtf8(std::string_view(source.bytes, source.size), i);
  if (!code_point) throw "malformed UTF-8 in a CP437 literal";
  return *code_point;
}

template <std::size_t N>
constexpr std::size_t CountCodePoints(const Utf8Source<N>& source) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < source.size;) {
    DecodeAt(source, i);
    ++count;
  }
  return count;
}

template <std::size_t N>
struct Cp437Bytes {
  char bytes[N + 1]{};
  constexpr std::string_view View() const { return std::string_view(bytes, N); }
};

template <Utf8Source Source>
constexpr auto Convert() {
  Cp437Bytes<CountCodePoints(Source)> result;
  std::size_t out = 0;
  for (std::size_t i = 0; i < Source.size;) {
    const char32_t code_point = DecodeAt(Source, i);
    const auto byte = UnicodeToCp437(code_point);
    if (!byte) throw "a character of this literal is not in code page 437";
    result.bytes[out++] = static_cast<char>(*byte);
  }
  return result;
}

template <Utf8Source Source>
inline constexpr auto kConverted = Convert<Source>();

}  // namespace cp437_detail

inline namespace literals {
// "peças"_cp437 is the CP437 byte string of the UTF-8 literal; a character that CP437 lacks does not
// compile.
template <cp437_detail::Utf8Source Source>
consteval std::string_view operator""_cp437() {
  return cp437_detail::kConverted<Source>.View();
}
}  // namespace literals

}  // namespace problemas
