/*
 * Makes the animated GIF first and then the sound from one title recording, stopping at the first
 * failure, so a GIF may remain without its sound.
 */
#include "title_files.hpp"

#include <chrono>

#include "animated_gif.hpp"
#include "platform/vga/vga_renderer.hpp"
#include "title_sound.hpp"

namespace problemas::snapshot {

std::optional<TitleFiles> WriteTitleFiles(const FontAtlas& font, const TitleRecording& title,
                                          const std::string& directory, std::string& error) {
  TitleFiles files;
  // Renders each picture only when the GIF writer asks for it.
  const auto picture = [&](std::size_t index) {
    return RenderScreen(font, title.screens[index], BlinkPhaseAt(std::chrono::milliseconds(title.TimeOf(index))));
  };
  files.picture = directory + "/title.gif";
  // Milliseconds to the GIF's hundredths: 20 ms become 2.
  if (!WriteAnimatedGif(title.screens.size(), picture, kSampleMs / 10, files.picture, error)) return std::nullopt;
  // The recording's length in samples keeps sound and picture equally long.
  const std::vector<float> samples =
      SoundFrom(title.speaker, title.start_ms, title.hz_at_start, title.LengthMs() * kSamplesPerMs);
  const auto sound = WriteSound(Quantised(samples), directory + "/title", error);
  if (!sound) return std::nullopt;
  files.sound = *sound;
  return files;
}

}  // namespace problemas::snapshot
