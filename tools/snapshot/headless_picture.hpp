#pragma once
// The program played on the headless PC up to a point, and the VGA picture of its screen there: what the
// window shows at that moment, with no window.

#include <optional>
#include <string>
#include <string_view>

#include "platform/headless/headless_pc.hpp"
#include "platform/translation.hpp"
#include "platform/vga/font_atlas.hpp"
#include "platform/vga/vga_renderer.hpp"

namespace problemas::snapshot {

// Plays the whole program from its opening page with the keys (each byte one key; "\0" followed by a scan
// code for an extended key) until they run out, and returns the screen it stopped at.
TextScreen PlayProgram(std::string_view keys);
// Plays the keys into one problem's driver, as the menu would start it, until they run out.
TextScreen PlayProblem(char menu_key, std::string_view keys);

// The installed VGA font, or nullopt with the reason.
std::optional<FontAtlas> InstalledFont(std::string& error);

// What a test compares a real screen with: the renderer's picture (the cursor hidden, since it blinks) of
// the screen where the keys run out, played from the opening page in the language given, written as a
// binary PPM. Prints the cursor's row and column on standard output, or the reason on standard error; 0 on
// success, 1 otherwise (a language with no catalogue too).
int WriteReferencePicture(std::string_view keys, const std::string& path,
                          std::string_view language = kOriginalLanguage);
// Writes the frame as a binary PPM; false on a write error.
bool WritePpm(const Frame& frame, const std::string& path);
// Reads a 720 x 400 binary PPM (as ImageMagick's import writes it); nullopt if it is not one.
std::optional<Frame> ReadPpm(const std::string& path);
// Writes the frame (or a square part of it, scaled) as an RGB PNG; false, with the reason, on failure.
bool WritePng(const std::vector<Rgb>& pixels, int width, int height, const std::string& path, std::string& error);

}  // namespace problemas::snapshot
