/*
 * Plays the game on a headless PC with its keys supplied beforehand, then turns the screen it
 * stops at into a picture file. A run ends when the program asks for a key and none is left, which
 * arrives here as a KeysExhausted exception. The reference picture chains the steps: language,
 * font, play, render, write. The PPM writer and reader share one fixed screen size, while the PNG
 * writer takes its size from the caller.
 */
#include "headless_picture.hpp"

#include <png.h>

#include <cstdio>
#include <fstream>
#include <memory>

#include "pc/pc.hpp"
#include "platform/window/vga_font.hpp"
#include "program/main_program.hpp"
#include "program/problem_table.hpp"

namespace problemas::snapshot {

TextScreen PlayProgram(std::string_view keys) {
  HeadlessPc hw;
  for (const char key : keys) hw.keys.Key(static_cast<std::uint8_t>(key));
  Pc pc(hw.AsDevices());
  MainProgram program(pc);
  try {
    program.Run();
  } catch (const KeysExhausted&) {
  }
  return hw.screen;
}

// A menu_key that no entry has runs no driver, so the screen comes back as the new PC had it.
TextScreen PlayProblem(char menu_key, std::string_view keys) {
  HeadlessPc hw;
  for (const char key : keys) hw.keys.Key(static_cast<std::uint8_t>(key));
  Pc pc(hw.AsDevices());
  for (const ProblemEntry& entry : StandardProblems()) {
    if (entry.key != menu_key) continue;
    try {
      entry.driver(pc);
    } catch (const KeysExhausted&) {
    }
  }
  return hw.screen;
}

std::optional<FontAtlas> InstalledFont(std::string& error) { return LoadVgaFont(kVgaFontPath, error); }

// The language is set before the program is played, so that its texts come out in it, and it is
// not put back on return.
int WriteReferencePicture(std::string_view keys, const std::string& path, std::string_view language) {
  if (!SetLanguage(language)) {
    std::fprintf(stderr, "no catalogue for the language %.*s\n", static_cast<int>(language.size()), language.data());
    return 1;
  }
  std::string error;
  const auto font = InstalledFont(error);
  if (!font) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const TextScreen screen = PlayProgram(keys);
  if (!WritePpm(RenderScreen(*font, screen, BlinkPhase{false, true}), path)) return 1;
  std::printf("%d %d\n", screen.CursorRow(), screen.CursorColumn());
  return 0;
}

bool WritePpm(const Frame& frame, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << kScreenWidth << " " << kScreenHeight << "\n255\n";
  for (const Rgb pixel : frame.pixels) {
    const char rgb[3] = {static_cast<char>(Red(pixel)), static_cast<char>(Green(pixel)),
                         static_cast<char>(Blue(pixel))};
    out.write(rgb, 3);
  }
  // A file that could not be opened leaves the stream failed through all the writes, so it shows
  // here as false.
  return static_cast<bool>(out);
}

std::optional<Frame> ReadPpm(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  in >> magic;
  const auto number = [&]() {
    int value = -1;
    while (in >> std::ws && in.peek() == '#') in.ignore(1 << 20, '\n');
    in >> value;
    return value;
  };
  const int width = number();
  const int height = number();
  const int maximum = number();
  // Exactly one byte parts the header from the pixels; skipping more could swallow a first pixel
  // whose value happens to be that of a space.
  in.get();
  if (!in || magic != "P6" || width != kScreenWidth || height != kScreenHeight || maximum != 255) return std::nullopt;
  Frame frame;
  for (Rgb& pixel : frame.pixels) {
    unsigned char rgb[3];
    if (!in.read(reinterpret_cast<char*>(rgb), 3)) return std::nullopt;
    // Red goes highest: bytes 0x12, 0x34, 0x56 become 0x123456.
    pixel = (Rgb{rgb[0]} << 16) | (Rgb{rgb[1]} << 8) | rgb[2];
  }
  return frame;
}

bool WritePng(const std::vector<Rgb>& pixels, int width, int height, const std::string& path, std::string& error) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
  if (!file) {
    error = "cannot write " + path;
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  // A null png leaves info null too, so this one test covers both failures.
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    error = "cannot start the PNG library";
    return false;
  }
  std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
  // libpng reports a later error by jumping back here with a nonzero result; row is built before
  // this point so that the jump does not skip its destructor.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    error = "cannot write the PNG " + path;
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Rgb pixel =
          pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
      // Three bytes a pixel: x = 2 fills bytes 6, 7 and 8.
      row[static_cast<std::size_t>(x) * 3] = Red(pixel);
      row[static_cast<std::size_t>(x) * 3 + 1] = Green(pixel);
      row[static_cast<std::size_t>(x) * 3 + 2] = Blue(pixel);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace problemas::snapshot
