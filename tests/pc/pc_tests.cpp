/*
 * Drives Pc against a scripted keyboard, a recording speaker, an in-memory screen and a clock that
 * moves only when Pc pauses, so expected times are exact sums of pauses. Sounds are compared as a
 * list of changes: a start with its frequency, then 0 Hz when it stops. Table-driven tests build a
 * new machine for each case, which puts the clock, the events and the cursor back at their start.
 * The other tests use the fixture's hw and pc, where time and events add up from call to call.
 */
#include <vector>

#include "headless_fixture.hpp"

namespace problemas::testing {
namespace {

class PcTest : public HeadlessTest {
 protected:
  // Start times of the 100 Hz word clicks.
  std::vector<std::int64_t> WordClickTimes() const {
    // Picks clicks by frequency alone, so a Tone of 100 Hz in the same test would be counted as
    // well.
    std::vector<std::int64_t> times;
    for (const SpeakerEvent& event : hw.speaker.Events()) {
      if (event.hz == 100) times.push_back(event.time_ms);
    }
    return times;
  }
};

// For "ab cd#" the one click is at 2, the blank after "ab". The marker ends the text and gets no
// click although it follows a letter. The byte of ç counts as a non-letter, so "peças " clicks at
// 2 and again at 5.
struct TypeTextCase {
  const char* name;
  std::string_view text;
  std::string_view written;
  std::vector<int> clicks_before;  // 0-based positions of the characters that a WordClick precedes
};

TEST_F(PcTest, TypeTextClicksBeforeEachNonLetterThatFollowsALetter) {
  const std::vector<TypeTextCase> cases = {
      {"marker only", "#", "", {}},
      {"blanks", "   #", "   ", {}},
      {"prompt", "PRIME UMA TECLA #", "PRIME UMA TECLA ", {5, 9, 15}},
      {"accented word",
       "peças #"_cp437,
       "pe\x87"
       "as ",
       {2, 5}},
      {"ends on a letter", "ab cd#", "ab cd", {2}},
      {"no marker", "ab c", "ab c", {2}},
      {"text after the marker", "a#b c", "a", {}},
  };
  for (const TypeTextCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a clock at zero and an empty event list, since both are compared as absolute
    // values.
    HeadlessPc machine;
    Pc local(machine.AsDevices());
    machine.screen.MoveCursor(0, 0);
    local.TypeText(c.text);
    EXPECT_EQ(machine.Row(0).substr(0, c.written.size()), c.written);
    EXPECT_EQ(machine.screen.CursorColumn(), static_cast<int>(c.written.size()));
    EXPECT_EQ(machine.clock.Now(), 100 * static_cast<std::int64_t>(c.clicks_before.size()));
    std::vector<SpeakerEvent> expected;
    // Writing takes no time, so click k sounds from 100k to 100(k + 1) ms. With three clicks the
    // last one starts at 200 and stops at 300, and each stop shares its time with the next start.
    for (std::size_t k = 0; k < c.clicks_before.size(); ++k) {
      expected.push_back({100 * static_cast<std::int64_t>(k), 100});
      expected.push_back({100 * static_cast<std::int64_t>(k + 1), 0});
    }
    EXPECT_EQ(machine.speaker.Events(), expected);
  }
}

TEST_F(PcTest, TypeTextPresentsTheWordBeforeEachClick) {
  // The screen a player sees during a click holds the text up to the click, not beyond it.
  struct RecordingDisplay final : Display {
    std::vector<std::string> rows;
    void Present(const TextScreen& screen) override { rows.push_back(screen.RowText(0).substr(0, 8)); }
  } display;
  HeadlessPc machine;
  Pc local({machine.screen, machine.keys, machine.clock, machine.speaker, display});
  local.TypeText("ab cd ef#");
  // "ef" is never presented: the marker after it causes no click, and nothing else blocks before
  // TypeText returns.
  EXPECT_EQ(display.rows, (std::vector<std::string>{"ab      ", "ab cd   "}));
}

// The leading blanks follow no letter and stay silent. Each of the eleven words has a blank after
// it, the last one just before the marker, which gives 11 clicks of 100 ms.
TEST_F(PcTest, OpeningTextClicksElevenTimes) {
  pc.TypeText("     Este programa serve para demonstrar aos nossos clientes que o nosso #");
  EXPECT_EQ(WordClickTimes().size(), 11u);
  EXPECT_EQ(hw.clock.Now(), 1100);
}

// An arrow arrives as a zero byte and a scan code, and only the four arrows are translated: up,
// scan code 'H', becomes 'D', while Home comes back as its own 'G'.
TEST_F(PcTest, ReadCommandKeyTranslatesArrowsAndClicks) {
  struct KeyCase {
    const char* name;
    std::function<void(ScriptedKeyboard&)> press;
    std::uint8_t expected;
  };
  const std::vector<KeyCase> cases = {
      {"up", [](ScriptedKeyboard& k) { k.Up(); }, 'D'},
      {"down", [](ScriptedKeyboard& k) { k.Down(); }, 'C'},
      {"left", [](ScriptedKeyboard& k) { k.Left(); }, 'O'},
      {"right", [](ScriptedKeyboard& k) { k.Right(); }, 'P'},
      {"escape", [](ScriptedKeyboard& k) { k.Escape(); }, 27},
      {"digit", [](ScriptedKeyboard& k) { k.Type("1"); }, '1'},
      {"F1", [](ScriptedKeyboard& k) { k.F(1); }, ';'},
      {"F12", [](ScriptedKeyboard& k) { k.F(12); }, 134},
      {"Home", [](ScriptedKeyboard& k) { k.Extended(scan::kHome); }, 'G'},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessPc machine;
    Pc local(machine.AsDevices());
    c.press(machine.keys);
    EXPECT_EQ(local.ReadCommandKey(), c.expected);
    // Nothing may be left over: a second byte still queued would be taken for a key of its own at
    // the next read.
    EXPECT_EQ(machine.keys.Pending(), 0u);
    EXPECT_EQ(machine.clock.Now(), 10);
    EXPECT_EQ(machine.speaker.Events(), (std::vector<SpeakerEvent>{{0, 400}, {10, 0}}));
  }
}

// WaitKey takes a single byte, here the leading zero of the arrow. The next read then sees a plain
// 'H' and cannot know it was an arrow, so it is not turned into 'D'.
TEST_F(PcTest, ArrowAtWaitKeyLeavesItsScanCodeForTheNextRead) {
  hw.keys.Up();
  pc.WaitKey();
  EXPECT_EQ(hw.clock.Now(), 100);
  EXPECT_EQ(hw.speaker.Events(), (std::vector<SpeakerEvent>{{0, 400}, {100, 0}}));
  EXPECT_EQ(pc.ReadCommandKey(), 'H');
}

// Frequencies are rounded before the floor is applied: 18.4 becomes 18 and starts nothing.
// Durations are cut, 5.9 to 5 ms, and pass even when no new note starts.
TEST_F(PcTest, ToneAtOrBelow18HzKeepsThePreviousNote) {
  pc.Tone(440.4, 5.9);
  pc.Tone(0, 17);
  pc.Tone(18.4, 3);
  EXPECT_EQ(hw.speaker.Events(), (std::vector<SpeakerEvent>{{0, 440}}));
  EXPECT_EQ(hw.speaker.CurrentHz(), 440);
  EXPECT_EQ(hw.clock.Now(), 5 + 17 + 3);
}

// 758.5 is the telling case: rounding halves to even would give 758. 19.5 becomes 20 either way,
// and is just high enough to sound.
TEST_F(PcTest, ToneRoundsHalvesAwayFromZeroAndKeepsSounding) {
  pc.Tone(758.5, 1);
  pc.Tone(19.5, 1);
  pc.Tone(100.49, 1);
  EXPECT_EQ(hw.speaker.Events(), (std::vector<SpeakerEvent>{{0, 759}, {1, 20}, {2, 100}}));
  EXPECT_EQ(hw.speaker.CurrentHz(), 100);
}

TEST_F(PcTest, CuesSoundForTheirTimeAndEndSilent) {
  pc.PromptBeep();
  pc.KeyClick();
  pc.WordClick();
  EXPECT_EQ(hw.speaker.Events(),
            (std::vector<SpeakerEvent>{{0, 400}, {100, 0}, {100, 400}, {110, 0}, {110, 100}, {210, 0}}));
}

TEST_F(PcTest, FanfareLasts4346MsWithOrWithoutSoundAndEndsSilent) {
  pc.Fanfare();
  EXPECT_EQ(hw.clock.Now(), 4346);
  EXPECT_EQ(hw.speaker.CurrentHz(), 0);
  const auto& events = hw.speaker.Events();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front(), (SpeakerEvent{0, 1000}));
  EXPECT_EQ(events[1], (SpeakerEvent{10, 1100}));
  // 1000 - 10 * 100 = 0 Hz falls under the timer's floor: 1100 Hz sounds on for those 17 ms.
  EXPECT_EQ(events[2], (SpeakerEvent{40, 990}));
  EXPECT_EQ(events.back(), (SpeakerEvent{4346, 0}));
  // Each falling sweep ends on 758.5 Hz, played as 759.
  EXPECT_EQ(events[events.size() - 2], (SpeakerEvent{4345, 759}));

  // A second machine, so that the silent run is also timed from zero.
  HeadlessPc silent;
  Pc quiet(silent.AsDevices());
  quiet.SetSoundOn(false);
  quiet.Fanfare();
  EXPECT_EQ(silent.clock.Now(), 4346);
  for (const SpeakerEvent& event : silent.speaker.Events()) EXPECT_EQ(event.hz, 0);
}

// The sum follows the calls: 100 for WaitKey's beep, 10 for the command key's click, 300 for three
// word clicks and 25 for the tone.
TEST_F(PcTest, WithoutSoundEveryPauseStaysAndNoToneStarts) {
  pc.SetSoundOn(false);
  hw.keys.Type("ab");
  pc.WaitKey();
  pc.ReadCommandKey();
  pc.TypeText("PRIME UMA TECLA #");
  pc.Tone(440, 25);
  EXPECT_EQ(hw.clock.Now(), 100 + 10 + 300 + 25);
  for (const SpeakerEvent& event : hw.speaker.Events()) EXPECT_EQ(event.hz, 0);
}

// Switching colour off keeps the attribute in force instead of going back to a default, and a
// later ClearScreen fills the screen with it.
TEST_F(PcTest, ColourOffFreezesTheAttribute) {
  pc.SetColour(colour::kGreen);
  pc.SetBackground(colour::kBlue);
  EXPECT_EQ(hw.screen.CurrentAttribute(), Attribute::Make(colour::kGreen, colour::kBlue));
  pc.SetColourOn(false);
  pc.SetColour(colour::kLightGrey);
  pc.SetBackground(colour::kBlack);
  EXPECT_EQ(hw.screen.CurrentAttribute(), Attribute::Make(colour::kGreen, colour::kBlue));
  pc.ClearScreen();
  EXPECT_EQ(hw.CellAt(11, 39).attribute, Attribute::Make(colour::kGreen, colour::kBlue));
}

TEST_F(PcTest, NewLinesAndSpacesBelowOneDoNothing) {
  pc.MoveTo(3, 4);
  pc.NewLines(0);
  pc.NewLines(-2);
  pc.Spaces(0);
  pc.Spaces(-1);
  EXPECT_EQ(hw.screen.CursorRow(), 3);
  EXPECT_EQ(hw.screen.CursorColumn(), 4);
}

// PutCharAt leaves the cursor behind the character, so the number follows in column 4. The
// expected string is split because "\xdb41" would be read as one long hex escape.
TEST_F(PcTest, PlainWritingAtAPlace) {
  pc.PutCharAt(2, 3, 219);
  pc.WriteNumber(41);
  EXPECT_EQ(Text(2, 3, 3),
            "\xdb"
            "41");
}

// A cursor move alone counts as a change. The second Delay presents nothing, since nothing was
// written after the first.
TEST_F(PcTest, PresentsOnlyBeforeBlockingAndOnlyWhenChanged) {
  pc.Write("abc");
  EXPECT_EQ(hw.display.Presents(), 0u);
  pc.Delay(1);
  pc.Delay(1);
  EXPECT_EQ(hw.display.Presents(), 1u);
  pc.MoveTo(4, 4);
  hw.keys.Type("x");
  pc.WaitKey();  // the beep presents the cursor move; the read after it has nothing new
  EXPECT_EQ(hw.display.Presents(), 2u);
}

}  // namespace
}  // namespace problemas::testing
