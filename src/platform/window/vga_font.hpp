#pragma once
// The IBM VGA 9 x 16 font of Debian's fonts-pc package, rasterised once into the glyph atlas.

#include <optional>
#include <string>

#include "platform/vga/font_atlas.hpp"

namespace problemas {

#ifndef PROBLEMAS_VGA_FONT
#define PROBLEMAS_VGA_FONT "/usr/share/fonts/pc/Px_IBM_VGA9.ttf"
#endif
inline constexpr const char* kVgaFontPath = PROBLEMAS_VGA_FONT;

// Every CP437 glyph of the font at 16 pixels, through the program's own CP437 table; nullopt, with the
// reason, when the file cannot be read, lacks a glyph or does not rasterise as the card's cell.
std::optional<FontAtlas> LoadVgaFont(const std::string& path, std::string& error);

}  // namespace problemas
