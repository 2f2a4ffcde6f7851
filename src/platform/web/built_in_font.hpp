#pragma once
// The VGA font's 256 glyphs, compiled in: made from the fonts-pc font when the page is built
// (tools/glyphs, the window's own loader and checks), since a page cannot read the installed font.

#include "platform/vga/font_atlas.hpp"

namespace problemas {

FontAtlas BuiltInVgaFont();

}  // namespace problemas
