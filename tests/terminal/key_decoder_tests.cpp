/*
 * Feeds scripted terminal input through the key decoder and compares the bytes that come out with
 * those a PC keyboard would give, then checks the colour, attribute and glyph translations used to
 * draw the PC's text screen on a terminal. The key tests go through one helper that builds a new
 * decoder for each input list, so no half-read sequence passes from one case to the next. The
 * style tests call stateless-looking functions directly and sweep their whole input ranges.
 */
#include "platform/terminal/key_decoder.hpp"

#include <curses.h>
#include <gtest/gtest.h>

#include <variant>
#include <vector>

#include "platform/cp437.hpp"
#include "platform/keyboard.hpp"
#include "platform/terminal/terminal_style.hpp"
#include "platform/text_screen.hpp"

namespace problemas {
namespace {

// What the terminal library hands over: a character, a key code, or the end of what was waiting.
struct Code {
  // A curses KEY_ number. These overlap the numbers of Unicode characters, so the wrapper type is
  // what tells the two apart.
  int value;
};
// Matters after an ESC: only when nothing more is waiting can it be told from the start of a
// sequence.
struct Drained {};
using Input = std::variant<char32_t, Code, Drained>;

std::vector<std::uint8_t> Decode(const std::vector<Input>& inputs) {
  std::deque<std::uint8_t> keys;
  KeyDecoder decoder(keys);
  for (const Input& input : inputs) {
    if (const auto* character = std::get_if<char32_t>(&input)) decoder.Character(*character);
    if (const auto* code = std::get_if<Code>(&input)) decoder.KeyCode(code->value);
    if (std::holds_alternative<Drained>(input)) decoder.InputDrained();
  }
  // Every list ends drained, so a trailing ESC comes out as a key and an unfinished sequence is
  // dropped.
  decoder.InputDrained();
  return {keys.begin(), keys.end()};
}

struct KeyCase {
  const char* name;
  std::vector<Input> inputs;
  // An extended key takes two bytes, 0 and then its scan code: KEY_UP gives 0, 72.
  std::vector<std::uint8_t> bytes;
};

TEST(KeyDecoder, TranslatesTerminalKeysToThePcStream) {
  // Scan codes run on from F1 (59) to F10 (68), but F11 and F12 jump to 133 and 134. Curses counts
  // shifted function keys from F(13), so F(13) is Shift+F1 (84) and F(24) is Shift+F12 (136).
  const std::vector<KeyCase> cases = {
      {"arrows", {Code{KEY_UP}, Code{KEY_DOWN}, Code{KEY_LEFT}, Code{KEY_RIGHT}}, {0, 72, 0, 80, 0, 75, 0, 77}},
      {"editing keys",
       {Code{KEY_HOME}, Code{KEY_END}, Code{KEY_PPAGE}, Code{KEY_NPAGE}, Code{KEY_IC}, Code{KEY_DC}},
       {0, 71, 0, 79, 0, 73, 0, 81, 0, 82, 0, 83}},
      {"function keys", {Code{KEY_F(1)}, Code{KEY_F(10)}, Code{KEY_F(11)}, Code{KEY_F(12)}}, {0, 59, 0, 68, 0, 133, 0, 134}},
      {"enter as typed and from the keypad", {U'\r', Code{KEY_ENTER}}, {13, 13}},
      {"backspace in all three forms", {Code{KEY_BACKSPACE}, char32_t{0x7F}, char32_t{8}}, {8, 8, 8}},
      {"tab and letters as typed", {U'\t', U'a', U'S', U'1', U' '}, {9, 'a', 'S', '1', ' '}},
      {"a lone escape is the ESC key", {char32_t{27}, Drained{}}, {27}},
      {"escape then a key (Alt) keeps both", {char32_t{27}, U'x'}, {27, 'x'}},
      {"escape before a key code keeps both", {char32_t{27}, Code{KEY_UP}}, {27, 0, 72}},
      {"accented letters arrive in code page 437", {U'ç', U'ê', U'à', U'Ç', U'ñ'}, {135, 136, 133, 128, 164}},
      {"characters code page 437 lacks are dropped, their neighbours kept",
       {U'a', U'€', U'字', U'b'},
       {'a', 'b'}},
      {"an unknown escape sequence is swallowed whole",
       {U'a', char32_t{27}, U'[', U'2', U'0', U'0', U'~', U'b'},
       {'a', 'b'}},
      {"an unknown SS3 sequence is swallowed", {char32_t{27}, U'O', U'x', U'c'}, {'c'}},
      {"a sequence broken off by a control key keeps the key", {char32_t{27}, U'[', U'1', U'\r'}, {13}},
      {"a sequence cut off by the end of input is dropped", {char32_t{27}, U'[', U'1', Drained{}, U'z'}, {'z'}},
      {"a NUL is the PC's Ctrl+2, never a stray extended prefix", {char32_t{0}, U'a'}, {0, 3, 'a'}},
      {"unknown key codes are ignored", {U'a', Code{KEY_MOUSE}, Code{KEY_MAX + 5}, U'b'}, {'a', 'b'}},
      {"shift tab and shifted function keys", {Code{KEY_BTAB}, Code{KEY_F(13)}, Code{KEY_F(24)}}, {0, 15, 0, 84, 0, 136}},
  };
  for (const KeyCase& c : cases) EXPECT_EQ(Decode(c.inputs), c.bytes) << c.name;
}

TEST(KeyDecoder, PastedTextArrivesWhole) {
  std::vector<Input> inputs;
  std::vector<std::uint8_t> expected;
  // The u32string leaves out the literal's closing NUL, which would otherwise be decoded as Ctrl+2
  // and add 0, 3.
  for (char32_t c : std::u32string(U"1234 peças, à tôa!\r")) inputs.push_back(c);
  for (std::uint8_t b : std::string_view("1234 peças, à tôa!"_cp437)) expected.push_back(b);
  expected.push_back(13);
  EXPECT_EQ(Decode(inputs), expected);
}

// The two orders swap the bits for blue and red and keep the brightness bit: PC 1 becomes 4, and
// 14 (binary 1110) becomes 11 (1011).
TEST(TerminalStyle, PcColoursGoToTheirTerminalColours) {
  // PC order black, blue, green, cyan, red, magenta, brown, grey; the terminal's is the ANSI order.
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(TerminalColour(pc), expected[pc]) << pc;
}

TEST(TerminalStyle, EveryAttributeHasItsOwnPairWithinTheTerminalsPairs) {
  for (const bool sixteen : {true, false}) {
    // Indexed by pair number; -1 marks a pair no colour combination has claimed yet.
    std::vector<int> owner(PairsNeeded(sixteen), -1);
    for (int foreground = 0; foreground < 16; ++foreground) {
      // Backgrounds stop at 7 because the attribute's top bit means blink.
      for (int background = 0; background < 8; ++background) {
        const CellStyle style = StyleOf(Attribute::Make(foreground, background), sixteen);
        // These two are assertions because the pair indexes the owner table below.
        ASSERT_GE(style.pair, 0);
        ASSERT_LT(style.pair, PairsNeeded(sixteen));
        EXPECT_EQ(style.foreground, TerminalColour(sixteen ? foreground : foreground & 7));
        EXPECT_EQ(style.background, TerminalColour(background));
        EXPECT_EQ(style.bold, !sixteen && foreground >= 8);
        // With eight colours, foregrounds 6 and 14 give the same key and may share a pair, as bold
        // tells them apart; with sixteen, each foreground has its own key.
        const int key = (sixteen ? foreground : foreground & 7) * 8 + background;
        if (owner[style.pair] == -1) owner[style.pair] = key;
        EXPECT_EQ(owner[style.pair], key) << "pair " << style.pair << " shared";
      }
    }
    // Pair 0 is the terminal's default, light grey on black: the resting attribute.
    EXPECT_EQ(StyleOf(Attribute::Make(7, 0), sixteen).pair, 0);
  }
  EXPECT_TRUE(StyleOf(0x80 | Attribute::Make(14, 1), true).blink);
}

TEST(TerminalStyle, AsciiFallbackIsPrintableAndKeepsAsciiAsItIs) {
  for (int glyph = 0; glyph < 256; ++glyph) {
    const char c = Cp437ToAscii(static_cast<std::uint8_t>(glyph));
    EXPECT_TRUE(c >= 0x20 && c < 0x7F) << glyph;
    if (glyph >= 0x20 && glyph < 0x7F) {
      EXPECT_EQ(c, glyph);
    }
  }
  EXPECT_EQ(Cp437ToAscii(135), 'c');  // ç
  EXPECT_EQ(Cp437ToAscii(16), '>');   // the help bars' arrows
  EXPECT_EQ(Cp437ToAscii(17), '<');
  EXPECT_EQ(Cp437ToAscii(30), '^');
  EXPECT_EQ(Cp437ToAscii(31), 'v');
  EXPECT_EQ(Cp437ToAscii(219), '#');
  EXPECT_EQ(Cp437ToAscii(196), '-');
  EXPECT_EQ(Cp437ToAscii(179), '|');
}

}  // namespace
}  // namespace problemas
