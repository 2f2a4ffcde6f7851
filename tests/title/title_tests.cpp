// The title sequence as the player sees and hears it: every frame the display was shown, every speaker
// change, all on the virtual clock.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "headless_fixture.hpp"
#include "language_guard.hpp"
#include "title/drop_logo.hpp"
#include "title/fly_in_name.hpp"
#include "title/slogans.hpp"
#include "title/title_sequence.hpp"

namespace problemas::testing {
namespace {

constexpr std::uint8_t kFullBlock = 219;

// Keeps a copy of the screen each time it is shown, with the virtual time it was shown at: what the player
// saw from that moment until the next present.
class FrameRecorder final : public Display {
 public:
  explicit FrameRecorder(const Clock& clock) : clock_(clock) {}
  void Present(const TextScreen& screen) override { frames.push_back({clock_.Now(), screen}); }

  struct Frame {
    std::int64_t time_ms;
    TextScreen screen;
  };
  std::vector<Frame> frames;

 private:
  const Clock& clock_;
};

class TitleTest : public HeadlessTest {
 protected:
  TitleTest() {
    // As the opening page leaves it: light grey on black, a cleared screen.
    filmed.SetColour(colour::kLightGrey);
    filmed.ClearScreen();
  }

  // The screen the player was looking at at virtual time t.
  const TextScreen& ShownAt(std::int64_t t) const {
    const FrameRecorder::Frame* shown = nullptr;
    for (const auto& frame : recorder.frames) {
      if (frame.time_ms <= t) shown = &frame;
    }
    EXPECT_NE(shown, nullptr) << "nothing shown by " << t << " ms";
    return shown ? shown->screen : hw.screen;
  }

  // The tones started, in order, with their times; stops left out.
  std::vector<SpeakerEvent> Sounds(std::int64_t from_ms, std::int64_t to_ms) const {
    std::vector<SpeakerEvent> sounds;
    for (const SpeakerEvent& event : hw.speaker.Events()) {
      if (event.hz > 0 && event.time_ms >= from_ms && event.time_ms < to_ms) sounds.push_back(event);
    }
    return sounds;
  }

  // The first speaker change after time t, of any kind.
  SpeakerEvent NextEventAfter(std::int64_t t) const {
    for (const SpeakerEvent& event : hw.speaker.Events()) {
      if (event.time_ms > t) return event;
    }
    ADD_FAILURE() << "no speaker change after " << t << " ms";
    return {};
  }

  // Plays the whole sequence up to the final key read, which finds no key.
  void PlayTitleToKeyWait() { EXPECT_THROW(TitleSequence(filmed), KeysExhausted); }

  FrameRecorder recorder{hw.clock};
  Pc filmed{Devices{hw.screen, hw.keys, hw.clock, hw.speaker, recorder}};
};

std::string RowOf(const TextScreen& screen, int row) { return screen.RowText(row); }

// ---------------------------------------------------------------------------------------------------------
// The finished title screen

struct ScreenPart {
  int row;
  int column;
  std::string text;
  int colour;
};

// The title's texts in a language, as the finished screen shows them.
struct TitleTexts {
  const char* language;
  std::string spelled;
  std::string slid;
  std::string notice;
};
const TitleTexts kPortugueseTitle = {"pt", "PENSAR E' A NOSSA PROFISSAO", "DEIXE-NOS PENSAR POR VOCE",
                                     std::string(kMakerNotice)};
const TitleTexts kEnglishTitle = {"en", "THINKING IS OUR PROFESSION", "LET US THINK FOR YOU",
                                  "Program written in 1996 by TelBrix Corporation"};

std::vector<ScreenPart> FinishedTitleParts(const TitleTexts& texts = kPortugueseTitle) {
  std::vector<ScreenPart> parts = {
      {10, 12, texts.spelled, colour::kGreen},
      {12, 12, texts.slid, colour::kLightRed},
      {22, 12, texts.notice, colour::kLightGrey},
  };
  for (int i = 1; i <= 5; ++i) parts.push_back({21 - i, 12, std::string(kLogoRows[i]), colour::kBlue});
  return parts;
}

TEST_F(TitleTest, FinishedScreenHoldsTheFourPartsInTheirColoursAndNothingElseInEitherLanguage) {
  for (const TitleTexts& texts : {kPortugueseTitle, kEnglishTitle}) {
    SCOPED_TRACE(texts.language);
    const LanguageGuard language(texts.language);
    HeadlessPc machine;
    Pc local(machine.AsDevices());
    local.SetColour(colour::kLightGrey);
    local.ClearScreen();
    int cursor_row = -1;
    int cursor_column = -1;
    machine.keys.Key(' ');
    machine.keys.before_read = [&] {
      cursor_row = machine.screen.CursorRow();
      cursor_column = machine.screen.CursorColumn();
    };
    TitleSequence(local);

    bool part_of_title[TextScreen::kRows][TextScreen::kColumns] = {};
    for (const ScreenPart& part : FinishedTitleParts(texts)) {
      SCOPED_TRACE("row " + std::to_string(part.row));
      EXPECT_EQ(machine.Row(part.row).substr(part.column, part.text.size()), part.text);
      for (int i = 0; i < static_cast<int>(part.text.size()); ++i) {
        part_of_title[part.row][part.column + i] = true;
        if (part.text[i] != ' ') {
          EXPECT_EQ(Attribute::Foreground(machine.CellAt(part.row, part.column + i).attribute), part.colour)
              << "column " << part.column + i;
        }
      }
    }
    for (int row = 0; row < TextScreen::kRows; ++row) {
      for (int column = 0; column < TextScreen::kColumns; ++column) {
        EXPECT_EQ(Attribute::Background(machine.CellAt(row, column).attribute), colour::kBlack) << column << "," << row;
        if (part_of_title[row][column]) continue;
        EXPECT_EQ(machine.CellAt(row, column).glyph, ' ') << "stray glyph at column " << column << ", row " << row;
      }
    }
    // The company name in the notice stands where the flown-in name settled, over its last copy.
    EXPECT_EQ(machine.Row(22).substr(39, kCompanyNameLength), kCompanyName);
    // Waiting just behind the notice line, in light grey, silent.
    EXPECT_EQ(cursor_row, 22);
    EXPECT_EQ(cursor_column, 12 + static_cast<int>(texts.notice.size()));
    EXPECT_EQ(Attribute::Foreground(machine.screen.CurrentAttribute()), colour::kLightGrey);
    EXPECT_EQ(machine.speaker.CurrentHz(), 0);
    EXPECT_EQ(machine.keys.Pending(), 0u);
  }
}

TEST_F(TitleTest, LogoIsSevenBlockLettersTwoBlankColumnsApart) {
  for (int i = 1; i <= 5; ++i) {
    const std::string_view row = kLogoRows[i];
    ASSERT_EQ(row.size(), 54u);
    for (int column = 0; column < 54; ++column) {
      const auto glyph = static_cast<std::uint8_t>(row[column]);
      EXPECT_TRUE(glyph == kFullBlock || glyph == ' ') << "art row " << i << ", column " << column;
      if (column % 8 >= 6) {
        EXPECT_EQ(glyph, ' ') << "gap between letters, art row " << i << ", column " << column;
      }
    }
  }
  // Every letter fills its leftmost or rightmost column somewhere, so it spans its 6 columns.
  for (int letter = 0; letter < 7; ++letter) {
    bool left = false;
    bool right = false;
    for (int i = 1; i <= 5; ++i) {
      left = left || static_cast<std::uint8_t>(kLogoRows[i][letter * 8]) == kFullBlock;
      right = right || static_cast<std::uint8_t>(kLogoRows[i][letter * 8 + 5]) == kFullBlock;
    }
    EXPECT_TRUE(left && right) << "letter " << letter + 1;
  }
  EXPECT_EQ(kLogoRows[6], std::string(54, ' '));
}

TEST_F(TitleTest, WithoutColourEverythingIsDrawnInTheColourCurrentAtTheStart) {
  filmed.SetColour(colour::kCyan);
  filmed.SetColourOn(false);
  PlayTitleToKeyWait();
  for (int row = 0; row < TextScreen::kRows; ++row) {
    for (int column = 0; column < TextScreen::kColumns; ++column) {
      EXPECT_EQ(hw.CellAt(row, column).attribute, Attribute::Make(colour::kCyan, colour::kBlack))
          << column << "," << row;
    }
  }
  // The screen itself is the same as with colour.
  for (const ScreenPart& part : FinishedTitleParts()) {
    EXPECT_EQ(Text(part.row, part.column, static_cast<int>(part.text.size())), part.text);
  }
}

// ---------------------------------------------------------------------------------------------------------
// Timing and the bottom row

// In English the slid slogan is 5 characters shorter, and the characters it lacks are those with the
// longest slides (p = 22 to 26, 46 to 42 steps of 3 ms): 660 ms less. The spelled one has 23 letters in
// both languages.
TEST_F(TitleTest, SequenceTakes17748MsInPortugueseAnd17088MsInEnglishBeforeTheKeyWaitWithOrWithoutSound) {
  for (const auto& [language, animations_ms] : {std::pair{"pt", 17748}, std::pair{"en", 17088}}) {
    const LanguageGuard in_language(language);
    for (bool sound : {true, false}) {
      SCOPED_TRACE(std::string(language) + (sound ? " with sound" : " without sound"));
      HeadlessPc machine;
      Pc pc2(machine.AsDevices());
      pc2.SetSoundOn(sound);
      std::vector<std::int64_t> reads;
      machine.keys.Key('x');
      machine.keys.before_read = [&] { reads.push_back(machine.clock.Now()); };
      TitleSequence(pc2);
      // One key read only, after the animations and the wait's 100 ms cue.
      EXPECT_EQ(reads, std::vector<std::int64_t>{animations_ms + 100});
      const auto& events = machine.speaker.Events();
      const bool any_tone = std::any_of(events.begin(), events.end(), [](const SpeakerEvent& e) { return e.hz > 0; });
      EXPECT_EQ(any_tone, sound);
      if (sound) {
        const auto cue = std::find(events.begin(), events.end(), SpeakerEvent{animations_ms, 400});
        EXPECT_NE(cue, events.end()) << "the key wait's cue starts when the animations end";
      }
    }
  }
}

TEST_F(TitleTest, EachAnimationTakesItsOwnTime) {
  struct Case {
    const char* language;
    const char* name;
    void (*animation)(Pc&);
    std::int64_t duration_ms;
  };
  // A spelled slogan takes 125 ms a letter; a slid one 3 ms a step, 68 - p steps for its character p.
  const Case cases[] = {
      {"pt", "FlyInName", FlyInName, 66 * 50 + 11 * 77}, {"pt", "DropLogo", DropLogo, (95 + 90) * 35},
      {"pt", "SpellSlogan", SpellSlogan, 23 * 125},      {"pt", "SlideInSlogan", SlideInSlogan, 1417 * 3},
      {"en", "FlyInName", FlyInName, 66 * 50 + 11 * 77}, {"en", "SpellSlogan", SpellSlogan, 23 * 125},
      {"en", "SlideInSlogan", SlideInSlogan, 1197 * 3},
  };
  for (const Case& c : cases) {
    const LanguageGuard language(c.language);
    for (bool sound : {true, false}) {
      SCOPED_TRACE(std::string(c.language) + " " + c.name + (sound ? " with sound" : " without sound"));
      HeadlessPc machine;
      Pc pc2(machine.AsDevices());
      pc2.SetSoundOn(sound);
      pc2.SetColour(colour::kMagenta);
      c.animation(pc2);
      EXPECT_EQ(machine.clock.Now(), c.duration_ms);
      // Each leaves light grey and a silent speaker for the next one.
      EXPECT_EQ(Attribute::Foreground(machine.screen.CurrentAttribute()), colour::kLightGrey);
      EXPECT_EQ(machine.speaker.CurrentHz(), 0);
      ASSERT_FALSE(machine.speaker.Events().empty());
      EXPECT_EQ(machine.speaker.Events().back(), (SpeakerEvent{c.duration_ms, 0}));
    }
  }
}

TEST_F(TitleTest, BottomRowIsNeverWrittenSoTheScreenNeverScrolls) {
  PlayTitleToKeyWait();
  ASSERT_GT(recorder.frames.size(), 1000u);
  const Cell cleared{' ', Attribute::Make(colour::kLightGrey, colour::kBlack)};
  for (const auto& frame : recorder.frames) {
    for (int column = 0; column < 80; ++column) {
      ASSERT_EQ(frame.screen.At(24, column), cleared) << "column " << column + 1 << " at " << frame.time_ms << " ms";
    }
  }
  // Nothing moved up: the notice line is still where it was written.
  EXPECT_EQ(Text(22, 12, 54), kMakerNotice);
}

// ---------------------------------------------------------------------------------------------------------
// FlyInName: the flight plan

TEST(NameFlightTest, EveryCharacterStartsOffTheScreenAndEndsOnItsTarget) {
  const NameFlight flight;
  EXPECT_EQ(flight.Start(19), (FlightCell{11, 114}));
  EXPECT_EQ(flight.Start(1), (FlightCell{15, -35}));
  EXPECT_EQ(flight.Start(2), (FlightCell{7, -35}));
  EXPECT_EQ(flight.Start(9), (FlightCell{33, 33}));
  EXPECT_EQ(flight.Start(10), (FlightCell{-11, 33}));
  EXPECT_EQ(flight.Start(6), (FlightCell{-5, -12}));
  for (int k = 1; k <= kCompanyNameLength; ++k) {
    EXPECT_FALSE(IsVisible(flight.Start(k))) << k;
    EXPECT_EQ(flight.CellAt(k, 0), flight.Start(k)) << k;
    EXPECT_EQ(flight.CellAt(k, kFlightSteps), (FlightCell{11, k + 38})) << k;
    EXPECT_EQ(flight.Target(k), (FlightCell{11, k + 38})) << k;
  }
}

TEST(NameFlightTest, FrameInWhichEachCharacterFirstAppears) {
  // Character 5 is first, at frame 8; from frame 20 on all 19 are on the screen. Character 6 passes row
  // index -0.5 exactly at frame 9 and stays off until frame 10.
  const int first_frame[kCompanyNameLength + 1] = {0,  15, 15, 13, 13, 8,  10, 13, 14, 14,
                                                   16, 13, 15, 10, 12, 14, 14, 18, 19, 20};
  const NameFlight flight;
  for (int k = 1; k <= kCompanyNameLength; ++k) {
    int first = -1;
    for (int s = 0; s <= kFlightSteps && first < 0; ++s) {
      if (IsVisible(flight.CellAt(k, s))) first = s;
    }
    EXPECT_EQ(first, first_frame[k]) << "character " << k;
    // Once in, a character stays in: its line ends on its target.
    for (int s = first; s <= kFlightSteps; ++s) EXPECT_TRUE(IsVisible(flight.CellAt(k, s))) << k << " at " << s;
  }
  EXPECT_EQ(flight.CellAt(6, 9), (FlightCell{-1, 4}));
}

TEST(NameFlightTest, VisibilityExcludesTheBottomRowButNotTheLastColumn) {
  EXPECT_TRUE(IsVisible({0, 0}));
  EXPECT_TRUE(IsVisible({23, 79}));
  EXPECT_FALSE(IsVisible({24, 0}));
  EXPECT_FALSE(IsVisible({-1, 4}));
  EXPECT_FALSE(IsVisible({5, 80}));
  EXPECT_FALSE(IsVisible({5, -1}));
  EXPECT_TRUE(IsOnNameStretch({11, 39}));
  EXPECT_TRUE(IsOnNameStretch({11, 57}));
  EXPECT_FALSE(IsOnNameStretch({11, 38}));
  EXPECT_FALSE(IsOnNameStretch({11, 58}));
  EXPECT_FALSE(IsOnNameStretch({10, 45}));
}

// ---------------------------------------------------------------------------------------------------------
// FlyInName on the screen

TEST_F(TitleTest, NameAppearsCharacterFiveFirstAndCharacterSixNeverOnTheTopRow) {
  FlyInName(filmed);
  // The frame s is drawn after its tone starts and shown when the next tone starts, at (s + 1) * 50 ms.
  for (int s = 0; s < 8; ++s) {
    const TextScreen& shown = ShownAt((s + 1) * 50);
    for (int row = 0; row < TextScreen::kRows; ++row)
      EXPECT_EQ(RowOf(shown, row), std::string(80, ' ')) << "frame " << s;
  }
  const NameFlight flight;
  const FlightCell r = flight.CellAt(5, 8);
  const TextScreen& frame8 = ShownAt(9 * 50);
  int glyphs = 0;
  for (int row = 0; row < 25; ++row) {
    for (int column = 0; column < 80; ++column) glyphs += frame8.At(row, column).glyph != ' ';
  }
  EXPECT_EQ(glyphs, 1);
  EXPECT_EQ(frame8.At(r.row, r.column).glyph, 'r');
  EXPECT_EQ(Attribute::Foreground(frame8.At(r.row, r.column).attribute), colour::kYellow);
  // Rounding -0.5 upwards would put the 'i' on row 0, column 4 in frame 9; it enters one frame later.
  EXPECT_EQ(RowOf(ShownAt(10 * 50), 0), std::string(80, ' '));
  const FlightCell i = flight.CellAt(6, 10);
  EXPECT_EQ(i.row, 0);
  EXPECT_EQ(ShownAt(11 * 50).At(i.row, i.column).glyph, 'i');
}

TEST_F(TitleTest, WipingPassLeavesTheNameAndClearsEveryTrail) {
  const NameFlight flight;
  // Trails do cross the name's stretch before the last frame, so sparing it matters.
  EXPECT_TRUE(IsOnNameStretch(flight.CellAt(3, 31)));
  EXPECT_TRUE(IsOnNameStretch(flight.CellAt(17, 31)));

  FlyInName(filmed);
  const std::int64_t draw_pass_ms = 33 * 50;
  const std::int64_t wipe_pass_end_ms = 66 * 50;
  EXPECT_NE(RowOf(ShownAt(draw_pass_ms - 1), 1), std::string(80, ' ')) << "the trails are on the screen";
  for (const auto& frame : recorder.frames) {
    if (frame.time_ms < draw_pass_ms || frame.time_ms >= 4147) continue;
    EXPECT_EQ(RowOf(frame.screen, 11).substr(39, 19), kCompanyName) << "at " << frame.time_ms << " ms";
  }
  // Right after the wipe: the settled name, now grey, and its first copy on the way down.
  const TextScreen& wiped = ShownAt(wipe_pass_end_ms);
  for (int row = 0; row < TextScreen::kRows; ++row) {
    const std::string expected = (row == 11 || row == 12)
                                     ? std::string(39, ' ') + std::string(kCompanyName) + std::string(22, ' ')
                                     : std::string(80, ' ');
    EXPECT_EQ(RowOf(wiped, row), expected) << "row " << row;
  }
  EXPECT_EQ(Attribute::Foreground(wiped.At(11, 39).attribute), colour::kLightGrey);
  // The name runs down one row every 77 ms, leaving a copy on every row.
  const TextScreen& halfway = ShownAt(wipe_pass_end_ms + 5 * 77);
  for (int row = 11; row <= 17; ++row) EXPECT_EQ(RowOf(halfway, row).substr(39, 19), kCompanyName) << row;
  EXPECT_EQ(RowOf(halfway, 18), std::string(80, ' '));
  // Only the notice line stays.
  for (int row = 0; row < TextScreen::kRows; ++row) {
    EXPECT_EQ(Row(row), row == 22 ? std::string(12, ' ') + std::string(kMakerNotice) : "") << "row " << row;
  }
}

TEST_F(TitleTest, NamePassesSweepFrom5000HzAndHoldTheirLastPitchAbove18Hz) {
  FlyInName(filmed);
  for (std::int64_t pass_start : {0, 33 * 50}) {
    SCOPED_TRACE(pass_start);
    const auto sounds = Sounds(pass_start, pass_start + 33 * 50);
    // Frames 31 and 32 ask for 12 Hz and 0 Hz, which the speaker cannot play.
    ASSERT_EQ(sounds.size(), 31u);
    EXPECT_EQ(sounds.front(), (SpeakerEvent{pass_start, 5000}));
    EXPECT_EQ(sounds.back(), (SpeakerEvent{pass_start + 30 * 50, 48}));
    EXPECT_TRUE(std::is_sorted(sounds.begin(), sounds.end(),
                               [](const SpeakerEvent& a, const SpeakerEvent& b) { return a.hz > b.hz; }));
  }
  // 48 Hz sounds on through the two silent requests until the next pass, then until the speaker-off.
  EXPECT_EQ(NextEventAfter(30 * 50), (SpeakerEvent{33 * 50, 5000}));
  EXPECT_EQ(NextEventAfter(63 * 50), (SpeakerEvent{66 * 50, 0}));
}

// ---------------------------------------------------------------------------------------------------------
// DropLogo

TEST_F(TitleTest, LogoRowsFallUnderSweepsThatHoldTheirLastPitchAbove18Hz) {
  DropLogo(filmed);
  const int last_hz[6] = {0, 501, 528, 558, 592, 630};
  std::int64_t start = 0;
  for (int i = 1; i <= 5; ++i) {
    SCOPED_TRACE("art row " + std::to_string(i));
    const std::int64_t fall_ms = (22 - i) * 35;
    const auto sounds = Sounds(start, start + fall_ms);
    // The landing frame asks for 2^(i/2) Hz: 1, 2, 3, 4 or 6 Hz, which leaves the pitch before it sounding.
    ASSERT_EQ(sounds.size(), static_cast<std::size_t>(21 - i));
    EXPECT_EQ(sounds.front(), (SpeakerEvent{start, 10000}));
    EXPECT_EQ(sounds.back(), (SpeakerEvent{start + (20 - i) * 35, last_hz[i]}));
    EXPECT_EQ(NextEventAfter(sounds.back().time_ms), (SpeakerEvent{start + fall_ms, 0}));
    if (i == 1) {
      EXPECT_EQ(sounds[1].hz, 9500);
      EXPECT_EQ(sounds[2].hz, 9000);
    }
    // The landed row is the one copy of the band left after the wipe.
    const TextScreen& landed = ShownAt(start + fall_ms + (21 - i) * 35 - 1);
    for (int row = 0; row < 21 - i; ++row) EXPECT_EQ(RowOf(landed, row), std::string(80, ' ')) << row;
    start += fall_ms + (21 - i) * 35;
  }
  // Mid-fall the row drags a solid band of copies of itself down from the top.
  const TextScreen& falling = ShownAt(10 * 35);
  for (int row = 0; row <= 10; ++row) EXPECT_EQ(RowOf(falling, row).substr(12, 54), kLogoRows[1]) << row;
  EXPECT_EQ(RowOf(falling, 11), std::string(80, ' '));
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(Text(21 - i, 0, 66), std::string(12, ' ') + std::string(kLogoRows[i]));
    EXPECT_EQ(Foreground(21 - i, 12), colour::kBlue);
  }
  EXPECT_EQ(Row(21), "");
}

// ---------------------------------------------------------------------------------------------------------
// SpellSlogan

TEST_F(TitleTest, SpelledLettersTravelFromTheAlphabetRowAlongThreeLegs) {
  SpellSlogan(filmed);
  // The apostrophe at position 9 leaves from the question mark and runs left along row 5 to column 20.
  // Seven letters come before it, 125 ms each.
  const TextScreen& apostrophe = ShownAt(7 * 125);
  EXPECT_EQ(RowOf(apostrophe, 0), std::string(12, ' ') + "ABCDEFGHIJKLMNOPQRSTUVWXYZ?" + std::string(41, ' '));
  for (int row = 1; row <= 4; ++row) {
    EXPECT_EQ(RowOf(apostrophe, row), std::string(38, ' ') + "'" + std::string(41, ' ')) << row;
  }
  EXPECT_EQ(RowOf(apostrophe, 5), std::string(20, ' ') + std::string(19, '\'') + std::string(41, ' '));
  EXPECT_EQ(RowOf(apostrophe, 10), std::string(12, ' ') + "PENSAR E'" + std::string(59, ' '));
  for (int row = 6; row <= 9; ++row) {
    EXPECT_EQ(RowOf(apostrophe, row), std::string(20, ' ') + "'" + std::string(59, ' ')) << row;
  }

  // The 'A' at position 5 leaves column 12 and runs right to column 16.
  const TextScreen& letter_a = ShownAt(4 * 125);
  EXPECT_EQ(RowOf(letter_a, 5), std::string(12, ' ') + "AAAAA" + std::string(63, ' '));
  EXPECT_EQ(RowOf(letter_a, 1).find('A'), 12u);
  EXPECT_EQ(RowOf(letter_a, 1).substr(13), std::string(67, ' '));

  // Afterwards only the slogan on row 10, in green; the alphabet row is gone.
  for (int row = 0; row < TextScreen::kRows; ++row) {
    EXPECT_EQ(Row(row), row == 10 ? std::string(12, ' ') + "PENSAR E' A NOSSA PROFISSAO" : "") << row;
  }
  EXPECT_EQ(Foreground(10, 12), colour::kGreen);
  EXPECT_EQ(hw.screen.CursorRow(), 1);
  EXPECT_EQ(hw.screen.CursorColumn(), 0);
}

TEST_F(TitleTest, SpelledLettersSoundASineAndTheBlanksTakeNoTime) {
  SpellSlogan(filmed);
  const auto sounds = Sounds(0, 3000);
  ASSERT_EQ(sounds.size(), 23u);
  for (std::size_t n = 0; n < sounds.size(); ++n) EXPECT_EQ(sounds[n].time_ms, static_cast<std::int64_t>(n) * 125);
  EXPECT_EQ(sounds.front().hz, 1021);
  // Letter number 9 is the 'A' at position 11, number 7 the 'E' at position 8, number 11 the 'O' at 14.
  const auto by_pitch = [](const SpeakerEvent& a, const SpeakerEvent& b) { return a.hz < b.hz; };
  const auto lowest = std::min_element(sounds.begin(), sounds.end(), by_pitch);
  const auto highest = std::max_element(sounds.begin(), sounds.end(), by_pitch);
  EXPECT_EQ(lowest->hz, 100);
  EXPECT_EQ(lowest - sounds.begin(), 8);
  EXPECT_EQ(highest->hz, 1095);
  EXPECT_EQ(highest - sounds.begin(), 6);
  EXPECT_EQ(sounds[10].hz, 1095);
  EXPECT_EQ(sounds.back().hz, 1078);
  EXPECT_EQ(hw.speaker.Events().back(), (SpeakerEvent{23 * 125, 0}));
}

// ---------------------------------------------------------------------------------------------------------
// SlideInSlogan

TEST_F(TitleTest, SlidCharactersSweepFrom2000HzAndStopShortOfTheirTarget) {
  SlideInSlogan(filmed);
  const auto sounds = Sounds(0, 5000);
  ASSERT_EQ(sounds.size(), 1417u);
  std::size_t first = 0;
  for (int p = 1; p <= 26; ++p) {
    SCOPED_TRACE("position " + std::to_string(p));
    const std::size_t count = static_cast<std::size_t>(68 - p);
    const SpeakerEvent& start = sounds[first];
    const SpeakerEvent& end = sounds[first + count - 1];
    EXPECT_EQ(start.hz, 2000);
    EXPECT_EQ(start.time_ms, static_cast<std::int64_t>(first) * 3);
    if (p <= 21) {
      EXPECT_LT(end.hz, 2000);
    } else {
      EXPECT_GT(end.hz, 2000);
    }
    if (p == 1) {
      EXPECT_EQ(end.hz, 309);
    }
    if (p == 26) {
      EXPECT_EQ(end.hz, 4465);
    }
    first += count;
  }
  // Mid-slide: the character at position 3 streaks from column 78 back to its own column.
  const std::int64_t third_start_ms = (67 + 66) * 3;
  const TextScreen& streak = ShownAt(third_start_ms + 10 * 3);
  EXPECT_EQ(RowOf(streak, 12), std::string(12, ' ') + "DE" + std::string(54, 'E') + std::string(11, 'I') + " ");
  EXPECT_EQ(Row(12), std::string(12, ' ') + "DEIXE-NOS PENSAR POR VOCE");
  EXPECT_EQ(Foreground(12, 12), colour::kLightRed);
  EXPECT_EQ(Foreground(12, 36), colour::kLightRed);
}

}  // namespace
}  // namespace problemas::testing
