#pragma once
// The README's moving title and its sound, from a recording of the title.

#include <optional>
#include <string>

#include "platform/vga/font_atlas.hpp"
#include "title_recording.hpp"

namespace problemas::snapshot {

struct TitleFiles {
  std::string picture;  // DIRECTORY/title.gif
  std::string sound;    // DIRECTORY/title.flac, or .wav where libsndfile has no FLAC
};

// A picture every 20 ms with the cursor blinking as in the window (which starts blinking when the program
// starts), and the sound over the same time. Nullopt, with the reason, on failure.
std::optional<TitleFiles> WriteTitleFiles(const FontAtlas& font, const TitleRecording& title,
                                          const std::string& directory, std::string& error);

}  // namespace problemas::snapshot
