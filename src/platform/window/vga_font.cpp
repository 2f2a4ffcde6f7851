/*
 * Draws the 256 characters of the CP437 table with SDL_ttf, keeps the alpha of each as its
 * coverage and has FontAtlas::FromRaster build the atlas from them. The first failure ends the
 * loop, and its reason comes back through the shared error string, to which LoadVgaFont adds the
 * font's path. The font library is started and quit within the one call.
 */
#include "platform/window/vga_font.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>

#include "platform/cp437.hpp"

namespace problemas {

namespace {

constexpr int kPixelSize = 16;  // at SDL_ttf's 72 dpi, points are pixels

// Pads to four hex digits: 0xE9 becomes U+00E9.
std::string CodePointName(char32_t code_point) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code_point));
  return name;
}

// The glyph's coverage, taken from the alpha of its blended (anti-aliased) rendering: a pixel font at its
// own size comes out all 0 and 255 there, any other font does not.
bool Rasterise(TTF_Font* font, char32_t code_point, RasterGlyph& glyph, std::string& error) {
  SDL_Surface* drawn = TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(code_point), SDL_Color{255, 255, 255, 255});
  if (drawn == nullptr) {
    error = "cannot draw " + CodePointName(code_point) + ": " + TTF_GetError();
    return false;
  }
  // A fixed format puts alpha in the top 8 bits, where the loop below reads it.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(drawn);
  if (argb == nullptr) {
    error = std::string("cannot read a drawn glyph: ") + SDL_GetError();
    return false;
  }
  glyph.width = argb->w;
  glyph.height = argb->h;
  glyph.coverage.resize(static_cast<std::size_t>(argb->w) * static_cast<std::size_t>(argb->h));
  SDL_LockSurface(argb);
  for (int y = 0; y < argb->h; ++y) {
    // The pitch is in bytes and may include padding, so rows are stepped in bytes while the
    // coverage is packed without gaps.
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
    for (int x = 0; x < argb->w; ++x) {
      glyph.coverage[static_cast<std::size_t>(y * argb->w + x)] = static_cast<std::uint8_t>(row[x] >> 24);
    }
  }
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return true;
}

}  // namespace

std::optional<FontAtlas> LoadVgaFont(const std::string& path, std::string& error) {
  if (TTF_Init() != 0) {
    error = std::string("cannot start the font library: ") + TTF_GetError();
    return std::nullopt;
  }
  std::optional<FontAtlas> atlas;
  TTF_Font* font = TTF_OpenFont(path.c_str(), kPixelSize);
  if (font == nullptr) {
    error = "cannot open the font " + path + " (install fonts-pc): " + TTF_GetError();
  } else {
    std::array<RasterGlyph, 256> glyphs;
    bool drawn = true;
    for (int byte = 0; byte < 256 && drawn; ++byte) {
      const char32_t code_point = kCp437ToUnicode[byte];
      // The two spaces have nothing to show, so the font may lack them. Any other missing
      // character has to be caught here, since SDL_ttf would draw the font's substitute glyph
      // without an error.
      if (code_point != U' ' && code_point != U'\u00A0' &&
          TTF_GlyphIsProvided32(font, static_cast<Uint32>(code_point)) == 0) {
        error = "has no glyph for " + CodePointName(code_point);
        drawn = false;
        break;
      }
      drawn = Rasterise(font, code_point, glyphs[byte], error);
    }
    if (drawn) atlas = FontAtlas::FromRaster(glyphs, error);
    if (!atlas) error = "the font " + path + " cannot be the VGA's 9 x 16 cell: " + error;
    // The font must be closed while the library is still running, before TTF_Quit.
    TTF_CloseFont(font);
  }
  TTF_Quit();
  return atlas;
}

}  // namespace problemas
