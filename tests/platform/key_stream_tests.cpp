// The type-ahead buffer every real backend's keys go through: 15 keystrokes, an extended key one of
// them, and what a click types; and the headless PC's scripted typist, whose keys go through it too.

#include "platform/key_stream.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.hpp"
#include "platform/headless/headless_pc.hpp"
#include "platform/key_names.hpp"

namespace problemas {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(KeyStream, KeepsFifteenKeystrokesAndDropsTheRest) {
  struct Case {
    const char* name;
    std::string typed;  // in the stream's form: 0 and a scan code for an extended key
    Bytes kept;
    bool all_kept;
  };
  const std::string fifteen = "abcdefghijklmno";
  std::string fifteen_arrows;
  for (int i = 0; i < 15; ++i) fifteen_arrows += std::string{'\0', '\x48'};
  const std::vector<Case> cases = {
      {"fifteen characters fit", fifteen, Bytes(fifteen.begin(), fifteen.end()), true},
      {"the sixteenth is dropped", fifteen + "p", Bytes(fifteen.begin(), fifteen.end()), false},
      {"an extended key is one keystroke of two bytes", fifteen_arrows,
       Bytes(fifteen_arrows.begin(), fifteen_arrows.end()), true},
      {"an extended key after fourteen characters fits whole", fifteen.substr(0, 14) + std::string{'\0', '\x50'},
       [&] {
         Bytes b(fifteen.begin(), fifteen.begin() + 14);
         b.push_back(0);
         b.push_back(0x50);
         return b;
       }(),
       true},
      {"an extended key into a full stream leaves no lone 0", fifteen + std::string{'\0', '\x50'} + "q",
       Bytes(fifteen.begin(), fifteen.end()), false},
  };
  for (const Case& c : cases) {
    KeyStream keys;
    EXPECT_EQ(keys.PushKeys(c.typed), c.all_kept) << c.name;
    EXPECT_LE(keys.Keystrokes(), KeyStream::kPcCapacity) << c.name;
    EXPECT_EQ(keys.PopAll(), c.kept) << c.name;
    EXPECT_EQ(keys.Keystrokes(), 0u) << c.name;
  }
}

TEST(KeyStream, AnExtendedKeyIsUnreadUntilItsScanCodeIsRead) {
  KeyStream keys(2);
  ASSERT_TRUE(keys.PushExtended(scan::kUp));
  ASSERT_TRUE(keys.PushCharacter('x'));
  EXPECT_FALSE(keys.PushCharacter('y'));
  EXPECT_EQ(keys.Pop(), 0);
  // Half read: the keystroke still takes its place, so nothing new fits.
  EXPECT_EQ(keys.Keystrokes(), 2u);
  EXPECT_FALSE(keys.PushCharacter('y'));
  EXPECT_EQ(keys.Pop(), scan::kUp);
  EXPECT_EQ(keys.Keystrokes(), 1u);
  EXPECT_TRUE(keys.PushCharacter('y'));
  EXPECT_EQ(keys.PopAll(), (Bytes{'x', 'y'}));
  // Reading frees room: a stream read as fast as it is filled never drops.
  for (int i = 0; i < 100; ++i) {
    ASSERT_TRUE(keys.PushExtended(scan::kDown));
    ASSERT_EQ(keys.Pop(), 0);
    ASSERT_EQ(keys.Pop(), scan::kDown);
  }
  EXPECT_TRUE(keys.Empty());
  // A 0 typed as a character of its own is a whole keystroke, whatever comes after it.
  KeyStream zero(2);
  ASSERT_TRUE(zero.PushCharacter(0));
  ASSERT_TRUE(zero.PushCharacter('a'));
  EXPECT_EQ(zero.Pop(), 0);
  EXPECT_EQ(zero.Keystrokes(), 1u);
  EXPECT_TRUE(zero.PushCharacter('b'));
  EXPECT_EQ(zero.PopAll(), (Bytes{'a', 'b'}));
  EXPECT_EQ(zero.Keystrokes(), 0u);
}

TEST(KeyStream, UnboundedKeepsEverything) {
  KeyStream keys(KeyStream::kUnbounded);
  for (int i = 0; i < 10000; ++i) ASSERT_TRUE(keys.PushExtended(scan::kLeft));
  EXPECT_EQ(keys.Keystrokes(), 10000u);
  EXPECT_EQ(keys.Bytes(), 20000u);
}

TEST(KeyStream, AClickTypesItsTargetsKeysWholeOrNotAtAll) {
  const std::string up_up_space = {'\0', static_cast<char>(scan::kUp), '\0', static_cast<char>(scan::kUp), ' '};
  const std::vector<PointerTarget> targets = {
      {CellArea{2, 10, 2, 20}, "3"},
      {CellArea{5, 0, 6, 79}, up_up_space},
      {kWholeScreen, " "},
  };
  struct Case {
    const char* name;
    std::size_t capacity;
    std::string typed_before;
    int row;
    int column;
    bool clicked;
    Bytes bytes;
  };
  const std::vector<Case> cases = {
      {"a target's keys", 15, "", 2, 15, true, {'3'}},
      {"corners are inside", 15, "", 2, 20, true, {'3'}},
      {"the first target that holds the cell", 15, "", 6, 79, true, {0, scan::kUp, 0, scan::kUp, ' '}},
      {"anywhere else the last one", 15, "", 24, 0, true, {' '}},
      {"more keys than the buffer holds: all of them", 2, "", 5, 3, true, {0, scan::kUp, 0, scan::kUp, ' '}},
      {"while typed keys wait unread the click is of another screen", 15, "x", 2, 15, false, {'x'}},
      {"outside the screen", 15, "", 25, 0, false, {}},
  };
  for (const Case& c : cases) {
    KeyStream keys(c.capacity);
    keys.OfferTargets(targets);
    keys.PushKeys(c.typed_before);
    EXPECT_EQ(keys.Click(c.row, c.column), c.clicked) << c.name;
    EXPECT_EQ(keys.PopAll(), c.bytes) << c.name;
  }
  KeyStream long_click(2);
  long_click.OfferTargets(targets);
  ASSERT_TRUE(long_click.Click(5, 3));
  EXPECT_EQ(long_click.Keystrokes(), 3u);
  EXPECT_FALSE(long_click.PushCharacter('x')) << "the click's keys fill the buffer";
  long_click.Pop();
  long_click.Pop();
  EXPECT_FALSE(long_click.PushCharacter('y')) << "two keystrokes still unread";
  long_click.Pop();
  long_click.Pop();
  EXPECT_TRUE(long_click.PushCharacter('z'));
  EXPECT_EQ(long_click.PopAll(), (Bytes{' ', 'z'}));
  KeyStream keys;
  EXPECT_FALSE(keys.Click(2, 15)) << "no targets offered";
  keys.OfferTargets(targets);
  keys.OfferTargets({});
  EXPECT_FALSE(keys.Click(2, 15)) << "targets taken back";
}

// Every byte the program reads from the scripted typist, up to the end of the script.
Bytes ReadAll(ScriptedKeyboard& keys) {
  Bytes read;
  try {
    for (;;) read.push_back(keys.ReadByte());
  } catch (const KeysExhausted&) {
  }
  return read;
}

TEST(ScriptedTypist, WaitsForRoomSoAScriptTypedFarAheadIsReadWhole) {
  ScriptedKeyboard keys;
  keys.Type(std::string(14, 'a')).Up().Type(std::string(30, 'b'));
  ASSERT_EQ(keys.ReadByte(), 'a');
  // Fifteen keystrokes went in, the arrow the last of them; one is read.
  EXPECT_EQ(keys.Buffer().Keystrokes(), 14u);
  EXPECT_EQ(keys.Buffer().Bytes(), 15u);
  EXPECT_EQ(keys.Pending(), 13u + 2 + 30);
  const std::string rest =
      std::string(13, 'a') + std::string{'\0', static_cast<char>(scan::kUp)} + std::string(30, 'b');
  const Bytes expected(rest.begin(), rest.end());
  EXPECT_EQ(ReadAll(keys), expected);
  EXPECT_EQ(keys.BytesRead(), 1u + expected.size());
  EXPECT_EQ(keys.KeysLost(), 0u);
  EXPECT_EQ(keys.Pending(), 0u);
}

TEST(ScriptedTypist, ABurstLosesWhatTheBufferCannotHold) {
  struct Case {
    const char* name;
    std::string typed_before;
    std::string burst;  // in the stream's form
    std::string typed_after;
    std::string read;
    std::uint64_t lost;
  };
  std::string arrows;
  for (int i = 0; i < 16; ++i) arrows += std::string{'\0', static_cast<char>(scan::kDown)};
  const std::vector<Case> cases = {
      {"twenty keys at once: the first fifteen", "", "abcdefghijklmnopqrst", "", "abcdefghijklmno", 5},
      {"into a buffer that holds ten", "0123456789", "abcdefghij", "", "0123456789abcde", 5},
      {"what the typist types after it waits", "", "abcdefghijklmnopq", "xy", "abcdefghijklmnoxy", 2},
      {"an extended key is lost whole", "", arrows, "", arrows.substr(0, 30), 2},
      {"room enough: nothing lost", "ab", "cd", "e", "abcde", 0},
  };
  for (const Case& c : cases) {
    ScriptedKeyboard keys;
    keys.Type(c.typed_before).Burst(c.burst).Type(c.typed_after);
    EXPECT_EQ(ReadAll(keys), Bytes(c.read.begin(), c.read.end())) << c.name;
    EXPECT_EQ(keys.KeysLost(), c.lost) << c.name;
  }
}

TEST(ScriptedTypist, AClickWaitsForAnEmptyBufferThenTypesItsTargetWhole) {
  std::string nineteen;
  for (int i = 0; i < 18; ++i) nineteen += std::string{'\0', static_cast<char>(scan::kDown)};
  nineteen += ' ';
  const std::vector<PointerTarget> first_screen = {{kWholeScreen, "1"}};
  const std::vector<PointerTarget> second_screen = {{CellArea{3, 0, 3, 79}, nineteen}};
  ScriptedKeyboard keys;
  keys.Type("a").Click(3, 3).Type("b").Click(0, 0);
  keys.OfferTargets(first_screen);
  // The click waits behind the unread key, so it is made on the screen that reads it.
  ASSERT_EQ(keys.ReadByte(), 'a');
  EXPECT_EQ(keys.ClicksReached(), 0u);
  keys.OfferTargets(second_screen);
  ASSERT_EQ(keys.ReadByte(), 0);
  EXPECT_EQ(keys.ClicksOnTargets(), 1u);
  // Its nineteen keystrokes went in whole, past the buffer's fifteen; the next key waits for room.
  EXPECT_EQ(keys.Buffer().Keystrokes(), 19u);
  EXPECT_EQ(keys.Pending(), nineteen.size() - 1 + 2);
  const std::string rest = nineteen.substr(1) + "b";
  EXPECT_EQ(ReadAll(keys), Bytes(rest.begin(), rest.end()));
  // The last click, on a row without a target, typed nothing.
  EXPECT_EQ(keys.ClicksReached(), 2u);
  EXPECT_EQ(keys.ClicksOnTargets(), 1u);
}

TEST(KeyNames, TypedCharactersAreThePcsKeys) {
  struct Case {
    std::string utf8;
    Bytes bytes;
  };
  const std::vector<Case> cases = {
      {"aZ9 ~", {'a', 'Z', '9', ' ', '~'}},
      {"çÇñ½", {135, 128, 164, 171}},
      {"\t\r\x1b\x7f", {}},      // their keys come as key presses
      {"\xc2\x85", {}},          // a C1 control
      {"\xe2\x99\xaa", {}},      // a glyph of a byte below 32 (a note, 13)
      {"\xe2\x82\xac", {}},      // not in code page 437
      {"a\xc3", {'a'}},          // cut short
      {"\xc0\xa1z", {'z'}},      // overlong
      {"\xed\xa0\x80q", {'q'}},  // a surrogate
      {"\xff\xfe!", {'!'}},
  };
  for (const Case& c : cases) {
    KeyStream keys(KeyStream::kUnbounded);
    PushTypedText(c.utf8, keys);
    EXPECT_EQ(keys.PopAll(), c.bytes) << c.utf8;
  }
  EXPECT_EQ(NavigationScanNamed(U"PageDown"), scan::kPageDown);
  EXPECT_EQ(NavigationScanNamed(U"Arrowup"), std::nullopt);
  EXPECT_EQ(KeypadNavigationScan('7'), scan::kHome);
  EXPECT_EQ(KeypadNavigationScan('5'), std::nullopt);
}

}  // namespace
}  // namespace problemas
