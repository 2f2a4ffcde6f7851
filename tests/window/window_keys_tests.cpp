// The window's keys give the same PC key stream as the terminal's.

#include "platform/window/window_keys.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <variant>
#include <vector>

#include "platform/keyboard.hpp"

namespace problemas {
namespace {

// The defaults let a case name only a scancode, as the arrows, Tab and F-keys do, so their
// translation must not depend on the keycode or on a modifier being set. The keycode matters in
// the cases where a letter or digit is pressed.
struct Press {
  SDL_Scancode scancode;
  SDL_Keycode sym = SDLK_UNKNOWN;
  Uint16 mod = KMOD_NONE;
};
// Holds a bare pointer, so the text must outlive the run; string literals and static tables do.
// One event may carry several characters, or none that is valid.
struct Typed {
  const char* utf8;
};
// The end of a burst of events: the window has handled all that was waiting.
struct Drained {};
using Input = std::variant<Press, Typed, Drained>;

// The bytes are the key stream exactly as a reader takes it: a plain key is one byte, an extended
// key is 0 and then its code, so Up adds {0, 72}. Actions are kept apart because they add nothing
// to the stream.
struct Translated {
  std::vector<std::uint8_t> bytes;
  std::vector<KeyAction> actions;
};

// Each input as the SDL event the window would receive.
Translated Translate(const std::vector<Input>& inputs) {
  // Nothing is read until the whole run is over, so the stream must hold it all: the 5000 inputs
  // of the order test come to 6667 bytes.
  KeyStream keys{KeyStream::kUnbounded};
  WindowKeys translator(keys);
  Translated out;
  for (const Input& input : inputs) {
    // A drain is no SDL event but a call of its own, so a case can place it between a chord and
    // the chord's text.
    if (std::holds_alternative<Drained>(input)) {
      translator.EventsDrained();
      continue;
    }
    // Zeroed so that the fields a case does not set are known, and so that the text buffer already
    // ends in a null.
    SDL_Event event{};
    if (const auto* press = std::get_if<Press>(&input)) {
      event.type = SDL_KEYDOWN;
      event.key.keysym.scancode = press->scancode;
      event.key.keysym.sym = press->sym;
      event.key.keysym.mod = press->mod;
    } else {
      event.type = SDL_TEXTINPUT;
      // Copies at most one byte less than the buffer, leaving its last zero in place: strncpy adds
      // no terminator when it fills its limit.
      std::strncpy(event.text.text, std::get<Typed>(input).utf8, sizeof event.text.text - 1);
    }
    const KeyAction action = translator.Event(event);
    if (action != KeyAction::kNone) out.actions.push_back(action);
  }
  // An Alt chord cannot be settled at its key press, since AltGr+2 followed by "@" must give '@'
  // alone. This last drain ends the wait for text, so a chord at the end of the run still reaches
  // the stream before it is popped.
  translator.EventsDrained();
  out.bytes = keys.PopAll();
  return out;
}

TEST(WindowKeys, TranslatesWindowKeysToThePcStream) {
  struct KeyCase {
    const char* name;
    std::vector<Input> inputs;
    std::vector<std::uint8_t> bytes;
  };
  // Some expected bytes show an absence. Keypad 5 without NumLock adds nothing, so eleven presses
  // give ten pairs. "♪" has CP437's place 13, which as a key would be Enter. AltGr+E with "€"
  // gives neither a character nor the chord. With Alt and Shift both down on F12, Alt wins: 140,
  // not 136.
  const KeyCase cases[] = {
      {"typed digits and letters", {Typed{"1"}, Typed{"s"}, Typed{"N"}, Typed{" "}}, {'1', 's', 'N', ' '}},
      {"Portuguese letters as CP437", {Typed{"ç"}, Typed{"ã"}, Typed{"É"}}, {0x87, 0x90}},  // ã is not in CP437
      {"several characters in one event", {Typed{"aç€b"}}, {'a', 0x87, 'b'}},
      {"a glyph of a control byte is dropped", {Typed{"♪"}, Typed{"☺"}}, {}},
      {"malformed UTF-8 is dropped",
       {Typed{"\xC3"}, Typed{"\xE2\x82"},
        Typed{"\xFF"
              "a"},
        Typed{"\xC0\xAF"}},
       {'a'}},
      {"control keys",
       {Press{SDL_SCANCODE_ESCAPE}, Press{SDL_SCANCODE_RETURN}, Press{SDL_SCANCODE_KP_ENTER},
        Press{SDL_SCANCODE_BACKSPACE}, Press{SDL_SCANCODE_TAB}},
       {27, 13, 13, 8, 9}},
      {"arrows",
       {Press{SDL_SCANCODE_UP}, Press{SDL_SCANCODE_DOWN}, Press{SDL_SCANCODE_LEFT}, Press{SDL_SCANCODE_RIGHT}},
       {0, 72, 0, 80, 0, 75, 0, 77}},
      {"navigation block",
       {Press{SDL_SCANCODE_HOME}, Press{SDL_SCANCODE_END}, Press{SDL_SCANCODE_PAGEUP}, Press{SDL_SCANCODE_PAGEDOWN},
        Press{SDL_SCANCODE_INSERT}, Press{SDL_SCANCODE_DELETE}},
       {0, 71, 0, 79, 0, 73, 0, 81, 0, 82, 0, 83}},
      {"F1, F10, F11, F12",
       {Press{SDL_SCANCODE_F1}, Press{SDL_SCANCODE_F10}, Press{SDL_SCANCODE_F11}, Press{SDL_SCANCODE_F12}},
       {0, 59, 0, 68, 0, 133, 0, 134}},
      {"Shift+F1, Shift+F12, Shift+Tab",
       {Press{SDL_SCANCODE_F1, 0, KMOD_LSHIFT}, Press{SDL_SCANCODE_F12, 0, KMOD_RSHIFT},
        Press{SDL_SCANCODE_TAB, 0, KMOD_LSHIFT}},
       {0, 84, 0, 136, 0, 15}},
      {"keypad without NumLock: arrows and the block",
       {Press{SDL_SCANCODE_KP_8}, Press{SDL_SCANCODE_KP_2}, Press{SDL_SCANCODE_KP_4}, Press{SDL_SCANCODE_KP_6},
        Press{SDL_SCANCODE_KP_7}, Press{SDL_SCANCODE_KP_1}, Press{SDL_SCANCODE_KP_9}, Press{SDL_SCANCODE_KP_3},
        Press{SDL_SCANCODE_KP_0}, Press{SDL_SCANCODE_KP_PERIOD}, Press{SDL_SCANCODE_KP_5}},
       {0, 72, 0, 80, 0, 75, 0, 77, 0, 71, 0, 79, 0, 73, 0, 81, 0, 82, 0, 83}},
      {"keypad with NumLock: its digits come as typed text",
       {Press{SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM}, Typed{"8"}, Press{SDL_SCANCODE_KP_0, SDLK_KP_0, KMOD_NUM},
        Typed{"0"}},
       {'8', '0'}},
      {"keys that type text give it once, as text",
       {Press{SDL_SCANCODE_A, SDLK_a}, Typed{"a"}, Press{SDL_SCANCODE_SPACE, SDLK_SPACE}, Typed{" "}},
       {'a', ' '}},
      {"Alt with the letters of each row, digits, - and =: the PC's Alt scan codes",
       {Press{SDL_SCANCODE_Q, SDLK_q, KMOD_LALT}, Press{SDL_SCANCODE_P, SDLK_p, KMOD_LALT},
        Press{SDL_SCANCODE_A, SDLK_a, KMOD_LALT}, Press{SDL_SCANCODE_L, SDLK_l, KMOD_RALT},
        Press{SDL_SCANCODE_Z, SDLK_z, KMOD_LALT}, Press{SDL_SCANCODE_M, SDLK_m, KMOD_LALT},
        Press{SDL_SCANCODE_1, SDLK_1, KMOD_LALT}, Press{SDL_SCANCODE_9, SDLK_9, KMOD_LALT},
        Press{SDL_SCANCODE_0, SDLK_0, KMOD_LALT}, Press{SDL_SCANCODE_MINUS, SDLK_MINUS, KMOD_LALT},
        Press{SDL_SCANCODE_EQUALS, SDLK_EQUALS, KMOD_LALT}},
       {0, 16, 0, 25, 0, 30, 0, 38, 0, 44, 0, 50, 0, 120, 0, 128, 0, 129, 0, 130, 0, 131}},
      {"an Alt chord's own text is the chord, with Shift too",
       {Press{SDL_SCANCODE_D, SDLK_d, KMOD_LALT}, Typed{"d"}, Press{SDL_SCANCODE_D, SDLK_d, KMOD_LALT | KMOD_LSHIFT},
        Typed{"D"}, Press{SDL_SCANCODE_2, SDLK_2, KMOD_LALT}, Typed{"2"}},
       {0, 32, 0, 32, 0, 121}},
      {"an Alt chord's text that comes after the chord was given is not typed again",
       {Press{SDL_SCANCODE_D, SDLK_d, KMOD_LALT}, Drained{}, Typed{"d"}, Typed{"x"}},
       {0, 32, 'x'}},
      {"AltGr typing a character gives the character",
       {Press{SDL_SCANCODE_2, SDLK_2, KMOD_RALT}, Typed{"@"}, Press{SDL_SCANCODE_E, SDLK_e, KMOD_RALT}, Typed{"€"},
        Press{SDL_SCANCODE_7, SDLK_7, KMOD_RALT}, Typed{"{"}},
       {'@', '{'}},
      {"Alt with a key that has no Alt code types as without it",
       {Press{SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_LALT}, Typed{" "}},
       {' '}},
      {"Ctrl+Alt with a letter is no chord", {Press{SDL_SCANCODE_D, SDLK_d, KMOD_LALT | KMOD_LCTRL}}, {}},
      {"Alt+F1, Alt+F10, Alt+F11, Alt+F12",
       {Press{SDL_SCANCODE_F1, 0, KMOD_LALT}, Press{SDL_SCANCODE_F10, 0, KMOD_LALT},
        Press{SDL_SCANCODE_F11, 0, KMOD_LALT}, Press{SDL_SCANCODE_F12, 0, KMOD_LALT | KMOD_LSHIFT}},
       {0, 104, 0, 113, 0, 139, 0, 140}},
      {"Alt+Enter switches the screen and is no key", {Press{SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT}}, {}},
      {"Ctrl+C ends and is no key", {Press{SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL}}, {}},
      {"modifiers alone are no key", {Press{SDL_SCANCODE_LSHIFT}, Press{SDL_SCANCODE_CAPSLOCK}}, {}},
  };
  // Each case gets its own translator and stream, so a chord left waiting in one cannot change the
  // next.
  for (const KeyCase& c : cases) EXPECT_EQ(Translate(c.inputs).bytes, c.bytes) << c.name;
}

TEST(WindowKeys, CtrlCEndsAndAltEnterSwitchesFullScreen) {
  // The right Ctrl here and the left one in the table above must both count.
  EXPECT_EQ(Translate({Press{SDL_SCANCODE_C, SDLK_c, KMOD_RCTRL}}).actions, std::vector{KeyAction::kInterrupt});
  EXPECT_EQ(Translate({Press{SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_RALT}}).actions,
            std::vector{KeyAction::kToggleFullScreen});
  // C without Ctrl must not end the program.
  EXPECT_TRUE(Translate({Press{SDL_SCANCODE_C, SDLK_c}}).actions.empty());
}

TEST(WindowKeys, KeysComeOutInTheOrderTheyWereTyped) {
  std::vector<Input> storm;
  std::vector<std::uint8_t> expected;
  // Mixes the two ways in, key presses and text events, so a byte overtaking another between them
  // shows. The run starts Left, "1", "2", Left, "4": 0, 75, '1', '2', 0, 75, '4'.
  for (int i = 0; i < 5000; ++i) {
    if (i % 3 == 0) {
      storm.push_back(Press{SDL_SCANCODE_LEFT});
      expected.insert(expected.end(), {0, 75});
    } else {
      static const char* const kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
      storm.push_back(Typed{kDigits[i % 10]});
      expected.push_back(static_cast<std::uint8_t>('0' + i % 10));
    }
  }
  EXPECT_EQ(Translate(storm).bytes, expected);
}

}  // namespace
}  // namespace problemas

namespace problemas {
namespace {

// Drives the translator by hand, because Translate neither switches the reread keys on nor gives
// back which reread was asked for.
TEST(WindowKeys, AltShiftLettersReReadOnlyWhileTheScreenIsNarrated) {
  const std::vector<std::pair<Press, Reread>> keys = {
      {Press{SDL_SCANCODE_L, SDLK_l, KMOD_LALT | KMOD_LSHIFT}, Reread::kScreen},
      {Press{SDL_SCANCODE_J, SDLK_j, KMOD_RALT | KMOD_RSHIFT}, Reread::kBoard},
      {Press{SDL_SCANCODE_U, SDLK_u, KMOD_LALT | KMOD_RSHIFT}, Reread::kLastUtterance},
  };
  for (const auto& [press, reread] : keys) {
    // These keycodes are the letters' ASCII values, so a failure names its key.
    SCOPED_TRACE(static_cast<char>(press.sym));
    KeyStream stream{KeyStream::kUnbounded};
    WindowKeys translator(stream);
    translator.SetRereadKeys(true);
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = press.scancode;
    event.key.keysym.sym = press.sym;
    event.key.keysym.mod = press.mod;
    EXPECT_EQ(translator.Event(event), KeyAction::kReread);
    // The action says only that something is to be read again; what it is has to be asked for
    // separately, after the event.
    EXPECT_EQ(translator.LastReread(), reread);
    // The capital the press types is no key either; the next key is.
    translator.Text(std::string(1, static_cast<char>(press.sym - 'a' + 'A')));
    // Shows that just the one capital is swallowed: a translator still dropping text after it
    // would lose the 5 too.
    translator.Text("5");
    translator.EventsDrained();
    EXPECT_EQ(stream.PopAll(), std::vector<std::uint8_t>{'5'});
  }
  // Not narrated: Alt+Shift+L is the PC's Alt+L chord, as ever.
  const Translated plain = Translate({Press{SDL_SCANCODE_L, SDLK_l, KMOD_LALT | KMOD_LSHIFT}, Typed{"L"}});
  EXPECT_TRUE(plain.actions.empty());
  // The chord's code is 38 with or without Shift, and the "L" typed along with it adds no byte.
  EXPECT_EQ(plain.bytes, (std::vector<std::uint8_t>{0, 38}));
}

}  // namespace
}  // namespace problemas
