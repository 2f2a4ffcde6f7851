// The README's moving title and its sound, read back as a browser would get them: the GIF decoded and
// composed frame by frame must show, at any moment, the screen as the game stands then; the sound file
// must hold the speaker's own rendering, with each tone at its moment.

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

#include "headless_picture.hpp"
#include "pc/pc.hpp"
#include "program/main_program.hpp"
#include "title_files.hpp"
#include "title_recording.hpp"
#include "title_sound.hpp"

namespace problemas::snapshot {
namespace {

// The title's animations take 17748 ms and the key wait's cue 100 ms: to the next 20 ms, then the hold.
constexpr std::int64_t kLoopMs = 17860 + kHoldMs;

struct Stopped {};

// Independently of the recording: the program played from its start until a wait would run across (or
// start at) the moment, or until it waits for a key; the screen that stands then.
class StoppingClock final : public Clock {
 public:
  explicit StoppingClock(std::int64_t moment_ms) : moment_ms_(moment_ms) {}
  void Wait(int ms) override {
    if (ms <= 0) return;
    if (now_ <= moment_ms_ && moment_ms_ < now_ + ms) throw Stopped{};
    now_ += ms;
  }
  std::int64_t Now() const override { return now_; }

 private:
  std::int64_t moment_ms_;
  std::int64_t now_ = 0;
};

TextScreen ScreenAt(std::int64_t moment_ms) {
  TextScreen screen;
  ScriptedKeyboard keys;
  keys.Type("ss");
  StoppingClock clock(moment_ms);
  RecordingSpeaker speaker(clock);
  CountingDisplay display;
  Pc pc(Devices{screen, keys, clock, speaker, display});
  MainProgram program(pc);
  try {
    program.Run();
  } catch (const Stopped&) {
  } catch (const KeysExhausted&) {
  }
  return screen;
}

using GifFile = std::unique_ptr<GifFileType, void (*)(GifFileType*)>;

GifFile ReadGif(const std::string& path) {
  int code = 0;
  GifFile gif(DGifOpenFileName(path.c_str(), &code), [](GifFileType* file) { DGifCloseFile(file, nullptr); });
  if (gif && DGifSlurp(gif.get()) != GIF_OK) gif.reset();
  return gif;
}

int DelayOf(GifFileType* gif, int image) {
  GraphicsControlBlock control{};
  if (DGifSavedExtensionToGCB(gif, image, &control) != GIF_OK) return -1;
  return control.DelayTime;
}

// What a viewer shows `hundredths` into the animation: every frame up to the one standing then, each drawn
// over the ones before; nullopt when a pixel is left undrawn or names no colour.
std::optional<Frame> PictureAt(GifFileType* gif, int hundredths) {
  std::vector<int> indices(static_cast<std::size_t>(kScreenWidth * kScreenHeight), -1);
  int start = 0;
  for (int image = 0; image < gif->ImageCount && start <= hundredths; ++image) {
    const SavedImage& saved = gif->SavedImages[image];
    const GifImageDesc& area = saved.ImageDesc;
    for (int y = 0; y < area.Height; ++y) {
      for (int x = 0; x < area.Width; ++x) {
        indices[static_cast<std::size_t>((area.Top + y) * kScreenWidth + area.Left + x)] =
            saved.RasterBits[y * area.Width + x];
      }
    }
    start += DelayOf(gif, image);
  }
  Frame frame;
  for (std::size_t i = 0; i < indices.size(); ++i) {
    if (indices[i] < 0 || indices[i] >= gif->SColorMap->ColorCount) return std::nullopt;
    const GifColorType colour = gif->SColorMap->Colors[indices[i]];
    frame.pixels[i] = (Rgb{colour.Red} << 16) | (Rgb{colour.Green} << 8) | colour.Blue;
  }
  return frame;
}

class TitleAnimationTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    font_ = InstalledFont(error);
    if (!font_) return;
    recording_ = RecordTitle();
    directory_ = std::filesystem::temp_directory_path() / ("problemas_title_" + std::to_string(getpid()));
    std::filesystem::create_directories(directory_);
    files_ = WriteTitleFiles(*font_, recording_, directory_.string(), error);
  }
  static void TearDownTestSuite() {
    if (!directory_.empty()) std::filesystem::remove_all(directory_);
  }
  void SetUp() override {
    if (!font_) GTEST_SKIP() << "no VGA font installed (fonts-pc)";
  }

  static inline std::optional<FontAtlas> font_;
  static inline TitleRecording recording_;
  static inline std::filesystem::path directory_;
  static inline std::optional<TitleFiles> files_;
};

TEST_F(TitleAnimationTest, TheGifShowsTheScreenAsItStandsAtEachMomentAndLoops) {
  ASSERT_TRUE(files_);
  EXPECT_EQ(recording_.LengthMs(), kLoopMs);
  const GifFile gif = ReadGif(files_->picture);
  ASSERT_TRUE(gif);
  ASSERT_EQ(gif->SWidth, kScreenWidth);
  ASSERT_EQ(gif->SHeight, kScreenHeight);
  ASSERT_NE(gif->SColorMap, nullptr);
  ASSERT_EQ(gif->SColorMap->ColorCount, 16);

  int total = 0;
  for (int image = 0; image < gif->ImageCount; ++image) {
    const int delay = DelayOf(gif.get(), image);
    EXPECT_GT(delay, 0) << "frame " << image;
    EXPECT_EQ(delay % 2, 0) << "frame " << image;
    total += delay;
  }
  EXPECT_EQ(total * 10, kLoopMs) << "the delays add up to the clock";
  // Only what changed is stored, so a frame that is not the first is much smaller than the screen.
  EXPECT_EQ(gif->SavedImages[0].ImageDesc.Width * gif->SavedImages[0].ImageDesc.Height, kScreenWidth * kScreenHeight);
  EXPECT_LT(gif->SavedImages[1].ImageDesc.Width * gif->SavedImages[1].ImageDesc.Height, kScreenWidth * kScreenHeight);

  bool loops_for_ever = false;
  const SavedImage& first = gif->SavedImages[0];
  for (int i = 0; i + 1 < first.ExtensionBlockCount; ++i) {
    const ExtensionBlock& name = first.ExtensionBlocks[i];
    const ExtensionBlock& data = first.ExtensionBlocks[i + 1];
    if (name.Function == APPLICATION_EXT_FUNC_CODE && name.ByteCount == 11 &&
        std::string(reinterpret_cast<const char*>(name.Bytes), 11) == "NETSCAPE2.0" && data.ByteCount == 3) {
      loops_for_ever = data.Bytes[0] == 1 && data.Bytes[1] == 0 && data.Bytes[2] == 0;
    }
  }
  EXPECT_TRUE(loops_for_ever);

  // Moments after the title's first clear: the clear itself, the name flying in, the logo dropping, the
  // slogan spelled, the slogan sliding, the key wait's cue, and the hold to its last picture.
  for (const std::int64_t after_ms : {0,     20,    40,    1000,  2460,  4140,  5000,  7780,  10620, 10640,
                                      12000, 13500, 14000, 15500, 17000, 17740, 17840, 17860, 19000, 20840}) {
    SCOPED_TRACE("at " + std::to_string(after_ms) + " ms into the title");
    const std::int64_t moment = recording_.start_ms + after_ms;
    const Frame expected = RenderScreen(*font_, ScreenAt(moment), BlinkPhaseAt(std::chrono::milliseconds(moment)));
    EXPECT_TRUE(PictureAt(gif.get(), static_cast<int>(after_ms / 10)) == expected);
  }
  // The last picture is the README's still of the finished title when the cursor shows.
  const Frame still = RenderScreen(*font_, PlayProgram("ss"), BlinkPhase{});
  const std::optional<Frame> last = PictureAt(gif.get(), static_cast<int>(kLoopMs / 10) - 2);
  const Frame cursor_hidden = RenderScreen(*font_, PlayProgram("ss"), BlinkPhase{false, true});
  EXPECT_TRUE(last == still || last == cursor_hidden);
}

TEST_F(TitleAnimationTest, TheSoundFileHoldsTheSpeakersRenderingWithEachToneAtItsMoment) {
  ASSERT_TRUE(files_);
  EXPECT_EQ(std::filesystem::path(files_->sound).extension(), ".flac");
  SF_INFO info{};
  std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> file(sf_open(files_->sound.c_str(), SFM_READ, &info), sf_close);
  ASSERT_TRUE(file);
  EXPECT_EQ(info.samplerate, 48000);
  EXPECT_EQ(info.channels, 1);
  ASSERT_EQ(info.frames, kLoopMs * 48) << "as long as the picture's loop";
  std::vector<std::int16_t> decoded(static_cast<std::size_t>(info.frames));
  ASSERT_EQ(sf_read_short(file.get(), decoded.data(), info.frames), info.frames);
  // Lossless: exactly the speaker's renderer over the tone log, 48 samples to the millisecond.
  EXPECT_TRUE(decoded ==
              Quantised(SoundFrom(recording_.speaker, recording_.start_ms, recording_.hz_at_start, kLoopMs * 48)));

  // The file starts at the first tone's moment: the rise at half its height on the very first sample, and
  // the wave high from the next one on (the renderer moves an edge it cannot draw whole, which would make
  // the file late and short by half an edge).
  const auto events = ToneEventsFrom(recording_.speaker, recording_.start_ms, recording_.hz_at_start);
  ASSERT_FALSE(events.empty());
  ASSERT_EQ(events.front().sample, 0);
  const double half = 32767.0 * SquareSynth::kAmplitude / 2.0;
  EXPECT_NEAR(decoded[0], half, 0.1 * half);
  EXPECT_GT(decoded[1], 2 * half);

  // Counted in the file, not in the renderer: the spelled slogan's first letter sounds 1021 Hz (the timer
  // gives 1193182 / 1168) for 125 ms from the moment the log gives it. The wave starts high then, so it
  // first falls half a period later, 584 timer ticks or 23.49 samples.
  const auto spelled = std::find_if(recording_.speaker.begin(), recording_.speaker.end(),
                                    [](const SpeakerEvent& event) { return event.hz == 1021; });
  ASSERT_NE(spelled, recording_.speaker.end());
  const std::int64_t from = (spelled->time_ms - recording_.start_ms) * 48;
  int rises = 0;
  std::int64_t first_fall = -1;
  for (std::int64_t i = from; i < from + 125 * 48; ++i) {
    const std::int16_t now = decoded[static_cast<std::size_t>(i)];
    const std::int16_t next = decoded[static_cast<std::size_t>(i + 1)];
    if (now <= 0 && next > 0) ++rises;
    if (now > 0 && next <= 0 && first_fall < 0) first_fall = i;
  }
  EXPECT_EQ(first_fall, from + 23);
  EXPECT_NEAR(rises, 1193182.0 / 1168 * 0.125, 1.5);
  // After the key wait's cue the speaker is off: nothing but silence to the end of the loop.
  const std::int64_t cue_end = (recording_.finished_ms - recording_.start_ms) * 48 + SquareSynth::kHalfWidth;
  EXPECT_TRUE(std::all_of(decoded.begin() + cue_end, decoded.end(), [](std::int16_t s) { return s == 0; }));
  const auto cue = std::minmax_element(decoded.begin() + cue_end - 100 * 48, decoded.begin() + cue_end);
  EXPECT_GT(*cue.second - *cue.first, 32767 / 2) << "the cue sounds before that";
}

}  // namespace
}  // namespace problemas::snapshot
