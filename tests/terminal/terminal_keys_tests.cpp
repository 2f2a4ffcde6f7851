/*
 * Checks how terminal input becomes the PC's key bytes, and how PC attributes and glyphs become
 * terminal colours, pairs and ASCII. Most key tests feed scripted characters and key codes
 * straight into a TerminalKeys, which fills a KeyStream whose popped bytes are compared with a
 * table. The others send raw bytes through a pipe and let curses split them under several terminal
 * descriptions first. On both routes the decoder must be told that input has drained before the
 * bytes are popped, because it may still be holding an escape or half a sequence.
 */
#include "platform/terminal/terminal_keys.hpp"

#include <curses.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/cp437.hpp"
#include "platform/key_stream.hpp"
#include "platform/keyboard.hpp"
#include "platform/terminal/terminal_style.hpp"
#include "platform/text_screen.hpp"

namespace problemas {
namespace {

// What the terminal library hands over: a character, a key code, or the end of what was waiting.
struct Code {
  // Wrapped in a type of its own so that the variant keeps a key code apart from a character with
  // the same number.
  int value;
};
// Can stand anywhere in a script: the same characters mean something else when a pause falls
// between them, as with an escape followed by nothing.
struct Drained {};
using Input = std::variant<char32_t, Code, Drained>;

// Runs one script through a fresh decoder and stream, so nothing half read carries over from one
// case to the next.
std::vector<std::uint8_t> Decode(const std::vector<Input>& inputs) {
  KeyStream keys{KeyStream::kUnbounded};
  TerminalKeys decoder(keys);
  for (const Input& input : inputs) {
    if (const auto* character = std::get_if<char32_t>(&input)) decoder.Character(*character);
    if (const auto* code = std::get_if<Code>(&input)) decoder.KeyCode(code->value);
    if (std::holds_alternative<Drained>(input)) decoder.InputDrained();
  }
  // A script may already end in Drained, so this second call must add nothing: the lone escape
  // still gives a single 27.
  decoder.InputDrained();
  return keys.PopAll();
}

// In the expected bytes a key without a character takes two entries, 0 and then its scan code, so
// KEY_UP is 0, 72.
struct KeyCase {
  const char* name;
  std::vector<Input> inputs;
  std::vector<std::uint8_t> bytes;
};

TEST(TerminalKeys, TranslatesTerminalKeysToThePcStream) {
  const std::vector<KeyCase> cases = {
      {"arrows", {Code{KEY_UP}, Code{KEY_DOWN}, Code{KEY_LEFT}, Code{KEY_RIGHT}}, {0, 72, 0, 80, 0, 75, 0, 77}},
      {"editing keys",
       {Code{KEY_HOME}, Code{KEY_END}, Code{KEY_PPAGE}, Code{KEY_NPAGE}, Code{KEY_IC}, Code{KEY_DC}},
       {0, 71, 0, 79, 0, 73, 0, 81, 0, 82, 0, 83}},
      {"function keys",
       {Code{KEY_F(1)}, Code{KEY_F(10)}, Code{KEY_F(11)}, Code{KEY_F(12)}},
       {0, 59, 0, 68, 0, 133, 0, 134}},
      {"enter as typed and from the keypad", {U'\r', Code{KEY_ENTER}}, {13, 13}},
      {"backspace in all three forms", {Code{KEY_BACKSPACE}, char32_t{0x7F}, char32_t{8}}, {8, 8, 8}},
      {"tab and letters as typed", {U'\t', U'a', U'S', U'1', U' '}, {9, 'a', 'S', '1', ' '}},
      {"a lone escape is the ESC key", {char32_t{27}, Drained{}}, {27}},
      {"escape then a key (Alt) keeps both", {char32_t{27}, U'x'}, {27, 'x'}},
      {"escape before a key code keeps both", {char32_t{27}, Code{KEY_UP}}, {27, 0, 72}},
      {"accented letters arrive in code page 437", {U'ç', U'ê', U'à', U'Ç', U'ñ'}, {135, 136, 133, 128, 164}},
      {"characters code page 437 lacks are dropped, their neighbours kept", {U'a', U'€', U'字', U'b'}, {'a', 'b'}},
      {"an unknown escape sequence is swallowed whole",
       {U'a', char32_t{27}, U'[', U'2', U'0', U'0', U'~', U'b'},
       {'a', 'b'}},
      {"an unknown SS3 sequence is swallowed", {char32_t{27}, U'O', U'Z', U'c'}, {'c'}},
      {"an SS3 sequence with parameters is swallowed", {char32_t{27}, U'O', U'2', U'P', U'c'}, {'c'}},
      {"the keypad's digits in application mode, unknown to the description",
       {char32_t{27}, U'O', U'p', char32_t{27}, U'O', U'q', char32_t{27}, U'O', U'r', char32_t{27}, U'O', U's',
        char32_t{27}, U'O', U't', char32_t{27}, U'O', U'u', char32_t{27}, U'O', U'v', char32_t{27}, U'O', U'w',
        char32_t{27}, U'O', U'x', char32_t{27}, U'O', U'y'},
       {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'}},
      {"the keypad's Enter and signs in application mode",
       {char32_t{27}, U'O', U'M', char32_t{27}, U'O', U'j', char32_t{27}, U'O', U'k', char32_t{27}, U'O', U'm',
        char32_t{27}, U'O', U'o', char32_t{27}, U'O', U'n', char32_t{27}, U'O', U'X', char32_t{27}, U'O', U'l'},
       {13, '*', '+', '-', '/', '.', '=', ','}},
      {"a keypad key cut off by the end of input is dropped", {char32_t{27}, U'O', Drained{}, U'5'}, {'5'}},
      {"keypad corners the description gives other bytes: the keys without NumLock",
       {Code{KEY_A1}, Code{KEY_A3}, Code{KEY_C1}, Code{KEY_C3}, Code{KEY_B2}, Code{KEY_BEG}},
       {0, 71, 0, 73, 0, 79, 0, 81}},
      {"a sequence broken off by a control key keeps the key", {char32_t{27}, U'[', U'1', U'\r'}, {13}},
      {"a sequence cut off by the end of input is dropped", {char32_t{27}, U'[', U'1', Drained{}, U'z'}, {'z'}},
      {"a NUL is the PC's Ctrl+2, never a stray extended prefix", {char32_t{0}, U'a'}, {0, 3, 'a'}},
      {"unknown key codes are ignored", {U'a', Code{KEY_MOUSE}, Code{KEY_MAX + 5}, U'b'}, {'a', 'b'}},
      {"shift tab and shifted function keys",
       {Code{KEY_BTAB}, Code{KEY_F(13)}, Code{KEY_F(22)}, Code{KEY_F(23)}, Code{KEY_F(24)}},
       {0, 15, 0, 84, 0, 93, 0, 135, 0, 136}},
  };
  // EXPECT rather than ASSERT, so one failing case does not hide the ones after it.
  for (const KeyCase& c : cases) EXPECT_EQ(Decode(c.inputs), c.bytes) << c.name;
}

// All 19 characters go in with no drain between them, as a paste would deliver them, and the
// accented ones must each come out as one code page 437 byte.
TEST(TerminalKeys, PastedTextArrivesWhole) {
  std::vector<Input> inputs;
  std::vector<std::uint8_t> expected;
  for (char32_t c : std::u32string(U"1234 peças, à tôa!\r")) inputs.push_back(c);
  for (std::uint8_t b : std::string_view("1234 peças, à tôa!"_cp437)) expected.push_back(b);
  expected.push_back(13);
  EXPECT_EQ(Decode(inputs), expected);
}

TEST(TerminalKeys, ALeftPressOnTheScreenClicksItsCell) {
  // The screen stands at row 3, column 10 of a larger terminal (0-based); a report counts from 1.
  const std::vector<PointerTarget> targets = {{CellArea{0, 0, 0, 0}, "A"},
                                              {CellArea{24, 79, 24, 79}, "Z"},
                                              {CellArea{10, 0, 10, 79}, std::string{'\0', '\x48', ' '}}};
  // A report reads ESC [ < button ; column ; row, closed by M for a press and m for a release.
  struct MouseCase {
    const char* name;
    std::u32string typed;
    std::vector<std::uint8_t> bytes;
  };
  // A cell is the reported position less 1 and less the origin: column 90, row 28 gives 90-1-10 =
  // 79 and 28-1-3 = 24, the last cell. The near misses give column -1, row -1, column 80 and row
  // 25. In the button number 4, 8 and 16 are Shift, Meta and Ctrl, so 20 is still the left button,
  // while 32 marks motion and 64 the wheel.
  const std::vector<MouseCase> cases = {
      {"the screen's first cell", U"\x1b[<0;11;4M", {'A'}},
      {"its last cell", U"\x1b[<0;90;28M", {'Z'}},
      {"a target of several keys", U"\x1b[<0;50;14M", {0, 0x48, ' '}},
      {"with Shift, Meta or Ctrl held it is still a click", U"\x1b[<20;11;4M", {'A'}},
      {"the release", U"\x1b[<0;11;4m", {}},
      {"the middle and right buttons", U"\x1b[<1;11;4M\x1b[<2;11;4M", {}},
      {"motion with the button held", U"\x1b[<32;11;4M", {}},
      {"the wheel", U"\x1b[<64;11;4M\x1b[<65;11;4M", {}},
      {"beside the screen", U"\x1b[<0;10;4M\x1b[<0;11;3M\x1b[<0;91;4M\x1b[<0;11;29M", {}},
      {"a report that is not one", U"\x1b[<0;11M\x1b[<0;;4M\x1b[<0;11;4;1M\x1b[0;11;4M", {}},
      {"keys around a report stay in order, the click after the key typed before it is no click",
       U"q\x1b[<0;11;4Mw",
       {'q', 'w'}},
      {"a number longer than any terminal is wide", U"\x1b[<0;11;00004M\x1b[<0;99999999999;4M", {}},
      {"an endless report is swallowed", U"\x1b[<0;11;4" + std::u32string(100, U'1') + U"M" + U"k", {'k'}},
  };
  for (const MouseCase& c : cases) {
    // A new stream for each case matters here: a key still waiting from an earlier case would stop
    // a click from counting, as the 'q' case shows.
    KeyStream keys;
    keys.OfferTargets(targets);
    TerminalKeys decoder(keys);
    decoder.SetScreenOrigin(3, 10);
    for (const char32_t character : c.typed) decoder.Character(character);
    decoder.InputDrained();
    EXPECT_EQ(keys.PopAll(), c.bytes) << c.name;
  }
}

// What the description in force says a key sends; empty when it names no such key.
std::string Capability(const char* name) {
  // tigetstr returns null for a capability the description lacks and -1 for a name that is no
  // string capability; both become empty. It asks about the current terminal, so a call only makes
  // sense after newterm.
  const char* value = tigetstr(const_cast<char*>(name));
  return value != nullptr && value != reinterpret_cast<char*>(-1) ? value : "";
}

// The bytes that compose() gives (it may look up the description's capabilities), as a terminal of the
// given type sends them, read by the terminal library with that type's description and decoded as the
// terminal does it; nullopt when this machine has no such description.
std::optional<std::vector<std::uint8_t>> ReadThrough(const char* type, const std::function<std::string()>& compose) {
  // The read end passes to the stream made by fdopen and is closed with it. The write end stays
  // with this function, and -1 marks it as already closed.
  int fds[2];
  if (pipe(fds) != 0) return std::nullopt;
  FILE* in = fdopen(fds[0], "r");
  // Whatever curses draws or sends to set up the terminal goes here, out of the test's own output.
  FILE* out = std::fopen("/dev/null", "w");
  SCREEN* screen = newterm(type, out, in);
  std::optional<std::vector<std::uint8_t>> result;
  if (screen != nullptr) {
    set_escdelay(25);
    // Reading from a pad does not refresh the screen first, as reading from an ordinary window
    // would.
    WINDOW* input = newpad(1, 1);
    // Without keypad mode curses would hand over every sequence as separate characters and never a
    // key code.
    keypad(input, TRUE);
    keyok(KEY_MOUSE, FALSE);  // as the terminal has it
    // Bounds each read to 200 ms, so a missing byte ends the loop with ERR and cannot hang the
    // test.
    wtimeout(input, 200);
    KeyStream keys{KeyStream::kUnbounded};
    TerminalKeys decoder(keys);
    // key_defined answers for the current screen, so this comes after newterm, and before the
    // first key code is decoded.
    decoder.LearnKeypadCodes([](const char* sequence) { return key_defined(sequence); });
    // Composed only now because the capabilities it may look up belong to the terminal that
    // newterm has just made current.
    const std::string bytes = compose();
    // Everything is written before anything is read, which works because these short scripts fit
    // in the pipe's buffer.
    EXPECT_EQ(write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    // With the write end closed, the reader meets the end of input after the last byte.
    close(fds[1]);
    fds[1] = -1;
    wint_t character = 0;
    for (int status = wget_wch(input, &character); status != ERR; status = wget_wch(input, &character)) {
      // The return value alone tells a key code from a character; the number in character could be
      // either.
      if (status == KEY_CODE_YES) {
        decoder.KeyCode(static_cast<int>(character));
      } else {
        decoder.Character(static_cast<char32_t>(character));
      }
    }
    decoder.InputDrained();
    // Set only when a screen was made, so an empty vector means that no keys came and nullopt that
    // there was no description.
    result.emplace(keys.PopAll());
    delwin(input);
    endwin();
    delscreen(screen);
  }
  // Still open only when newterm failed and the block above was skipped.
  if (fds[1] >= 0) close(fds[1]);
  std::fclose(in);
  std::fclose(out);
  return result;
}

TEST(TerminalKeys, AMouseReportLeavesNoKeysUnderRealTerminalDescriptions) {
  // xterm's description names the report's start as its mouse key; tmux's knows only the old form.
  for (const char* type : {"xterm-256color", "tmux-256color", "screen"}) {
    // A press and its release at the same cell, between two letters: any extra byte in the result
    // is a piece of a report taken for typing.
    const auto keys = ReadThrough(type, [] { return std::string("a\033[<0;12;5M\033[<0;12;5mb"); });
    if (!keys) continue;
    EXPECT_EQ(*keys, (std::vector<std::uint8_t>{'a', 'b'})) << type;
  }
}

TEST(TerminalKeys, KeypadGivesItsKeysUnderRealTerminalDescriptions) {
  // Some descriptions name the keypad's keys (xterm's ka1, kb2, kpADD; vt100 files them as F5..F10), some
  // do not (tmux, screen): either way the keypad gives its digits and signs.
  std::string keypad;
  std::vector<std::uint8_t> keypad_keys;
  for (const KeypadKey& key : kKeypadKeys) {
    // Each key is sent as ESC O and its final byte, and the expected keys are gathered in the same
    // order.
    keypad += std::string("\033O") + key.final_byte;
    keypad_keys.push_back(key.key);
  }
  keypad += std::string("\033O") + kKeypadSeparator.final_byte;
  keypad_keys.push_back(kKeypadSeparator.key);
  // What the keypad sends with NumLock off is what the cursor and editing keys send.
  const std::pair<const char*, std::uint8_t> numlock_off[] = {
      {"kcuu1", scan::kUp},     {"kcud1", scan::kDown},  {"kcub1", scan::kLeft}, {"kcuf1", scan::kRight},
      {"khome", scan::kHome},   {"kend", scan::kEnd},    {"kpp", scan::kPageUp}, {"knp", scan::kPageDown},
      {"kich1", scan::kInsert}, {"kdch1", scan::kDelete}};
  int described = 0;
  for (const char* type : {"xterm", "xterm-256color", "tmux-256color", "screen", "vt100", "rxvt-unicode-256color"}) {
    std::vector<std::uint8_t> expected = keypad_keys;
    // The lambda adds to expected while ReadThrough runs, since only then is it known which
    // capabilities this type has. The comparison must therefore wait until the call has returned.
    const auto keys = ReadThrough(type, [&] {
      std::string bytes = keypad;
      for (const auto& [name, scan_code] : numlock_off) {
        const std::string sent = Capability(name);
        // A key the description does not name adds neither bytes to send nor keys to expect.
        if (sent.empty()) continue;
        bytes += sent;
        expected.insert(expected.end(), {0, scan_code});
      }
      return bytes;
    });
    if (!keys) continue;
    ++described;
    EXPECT_EQ(*keys, expected) << type;
  }
  // Types without a description are skipped above, so this count keeps the test from passing with
  // nothing checked.
  EXPECT_GE(described, 2) << "xterm and vt100 come with every ncurses";
}

TEST(TerminalStyle, PcColoursGoToTheirTerminalColours) {
  // PC order black, blue, green, cyan, red, magenta, brown, grey; the terminal's is the ANSI order.
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  // The two orders swap the lowest and third bits, blue and red, and keep the others: 1 becomes 4,
  // 6 becomes 3 and 12 becomes 9.
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(TerminalColour(pc), expected[pc]) << pc;
}

TEST(TerminalStyle, EveryAttributeHasItsOwnPairWithinTheTerminalsPairs) {
  for (const bool sixteen : {true, false}) {
    // Holds, for each pair, the colour combination that first used it, or -1 while it is unused.
    std::vector<int> owner(PairsNeeded(sixteen), -1);
    for (int foreground = 0; foreground < 16; ++foreground) {
      // Backgrounds stop at 7 because an attribute's top bit is blink, not a brighter background.
      for (int background = 0; background < 8; ++background) {
        const CellStyle style = StyleOf(Attribute::Make(foreground, background), sixteen);
        // These bounds are asserted because the pair is used as an index into owner below.
        ASSERT_GE(style.pair, 0);
        ASSERT_LT(style.pair, PairsNeeded(sixteen));
        EXPECT_EQ(style.foreground, TerminalColour(sixteen ? foreground : foreground & 7));
        EXPECT_EQ(style.background, TerminalColour(background));
        EXPECT_EQ(style.bold, !sixteen && foreground >= 8);
        // With eight colours a bright foreground folds onto its dark one and is told apart by
        // bold. Foreground 14 on 1 gives 14*8+1 = 113 with sixteen colours but 6*8+1 = 49 with
        // eight, the same key as foreground 6, so those two may share a pair.
        const int key = (sixteen ? foreground : foreground & 7) * 8 + background;
        if (owner[style.pair] == -1) owner[style.pair] = key;
        EXPECT_EQ(owner[style.pair], key) << "pair " << style.pair << " shared";
      }
    }
    // Pair 0 is the terminal's default, light grey on black: the resting attribute.
    EXPECT_EQ(StyleOf(Attribute::Make(7, 0), sixteen).pair, 0);
  }
  EXPECT_TRUE(StyleOf(Attribute::kBlink | Attribute::Make(14, 1), true).blink);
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
