// problemas_snapshot: pictures of the game drawn by the window's own renderer from the headless PC, so
// that the README's screenshots and the desktop icon are the game itself and never drift from it.
//
// Usage: problemas_snapshot screenshots DIR   the title's last screen and each problem's board, and in
//                                             English the menu and Cavalos's instruction page, as PNG;
//                                             the title as it plays (GIF) and its sound (FLAC)
//        problemas_snapshot icon SIZE FILE    a SIZE x SIZE PNG icon (16 to 512, the sizes below)
//        problemas_snapshot maskable-icon SIZE FILE   the same picture inside the middle of a black square,
//                                             for a home screen that cuts its icons to its own shape

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "headless_picture.hpp"
#include "platform/translation.hpp"
#ifdef PROBLEMAS_HAVE_TITLE_ANIMATION
#include "title_files.hpp"
#endif

namespace {

using problemas::Frame;
using problemas::Rgb;
namespace snapshot = problemas::snapshot;

constexpr const char* kUsage =
    "Usage: problemas_snapshot screenshots DIR\n"
    "       problemas_snapshot icon SIZE FILE            (SIZE: 16, 32, 48, 64, 128, 180, 192, 256 or 512)\n"
    "       problemas_snapshot maskable-icon SIZE FILE   (SIZE: 192 or 512)\n";

struct Shot {
  const char* name;
  problemas::TextScreen screen;
};

std::vector<Shot> Screenshots() {
  // Sound and colour answered, then the title plays to its last screen and waits for a key.
  std::vector<Shot> shots = {{"title", snapshot::PlayProgram("ss")}};
  // Each problem past its instruction page (the first key) and a few moves into play, so that the
  // picture shows the game going on: both sons in the boat, two pours made, a knight moved, three queens
  // on the board, a pair of blocks lifted.
  const struct {
    const char* name;
    char key;
    const char* moves;
  } problems[] = {{"travessia", '1', " 23"},
                  {"divisao", '2', " 1323"},
                  {"cavalos", '3', " 18"},
                  {"rainhas", '4', " PP CCCC OO CCC PPPPP "},
                  {"permuta", '5', "k ppp d"}};
  for (const auto& problem : problems) {
    shots.push_back({problem.name, snapshot::PlayProblem(problem.key, problem.moves)});
  }
  // In English (--language en), beside the Portuguese: the menu, and Cavalos's instruction page.
  problemas::SetLanguage("en");
  shots.push_back({"menu-en", snapshot::PlayProgram("yy ")});
  shots.push_back({"cavalos-page-en", snapshot::PlayProblem('3', "")});
  problemas::SetLanguage(problemas::kOriginalLanguage);
  return shots;
}

int WriteScreenshots(const std::string& directory) {
  std::string error;
  const auto font = snapshot::InstalledFont(error);
  if (!font) {
    std::fprintf(stderr, "problemas_snapshot: %s\n", error.c_str());
    return 1;
  }
  std::filesystem::create_directories(directory);
  for (const Shot& shot : Screenshots()) {
    // The cursor as the card shows it half of the time: there.
    const Frame frame = problemas::RenderScreen(*font, shot.screen, problemas::BlinkPhase{});
    const std::string path = directory + "/" + shot.name + ".png";
    if (!snapshot::WritePng(frame.pixels, problemas::kScreenWidth, problemas::kScreenHeight, path, error)) {
      std::fprintf(stderr, "problemas_snapshot: %s\n", error.c_str());
      return 1;
    }
    std::printf("%s\n", path.c_str());
  }
#ifdef PROBLEMAS_HAVE_TITLE_ANIMATION
  // The title from its first clear to its finished screen, as it moves and as it sounds.
  const auto title = snapshot::WriteTitleFiles(*font, snapshot::RecordTitle(), directory, error);
  if (!title) {
    std::fprintf(stderr, "problemas_snapshot: %s\n", error.c_str());
    return 1;
  }
  std::printf("%s\n%s\n", title->picture.c_str(), title->sound.c_str());
#endif
  return 0;
}

// The source pixels in [x0, x1) x [y0, y1) reduced (or enlarged) to size x size: each output pixel takes
// the colour that covers most of its area, black counting only when nothing else covers a quarter of it,
// so that the knight's thin strokes stay red at 16 pixels instead of fading to brown.
std::vector<Rgb> Resample(const Frame& frame, double x0, double y0, double x1, double y1, int size) {
  constexpr double kShareNeeded = 0.25;
  std::vector<Rgb> out(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
  const double step_x = (x1 - x0) / size;
  const double step_y = (y1 - y0) / size;
  for (int oy = 0; oy < size; ++oy) {
    for (int ox = 0; ox < size; ++ox) {
      const double left = x0 + ox * step_x;
      const double top = y0 + oy * step_y;
      std::map<Rgb, double> cover_of;
      double area = 0;
      for (int y = static_cast<int>(top); y < top + step_y; ++y) {
        const double cover_y = std::min<double>(y + 1, top + step_y) - std::max<double>(y, top);
        for (int x = static_cast<int>(left); x < left + step_x; ++x) {
          const double cover = cover_y * (std::min<double>(x + 1, left + step_x) - std::max<double>(x, left));
          cover_of[frame.At(x, y)] += cover;
          area += cover;
        }
      }
      Rgb best = 0;
      double best_cover = 0;
      for (const auto& [colour, cover] : cover_of) {
        if (colour != 0 && cover > best_cover) best = colour, best_cover = cover;
      }
      if (best_cover < kShareNeeded * area) best = 0;
      out[static_cast<std::size_t>(oy) * static_cast<std::size_t>(size) + static_cast<std::size_t>(ox)] = best;
    }
  }
  return out;
}

// The icon is the game's own: a red knight in its green square of the Cavalos board, as the renderer
// draws it at the first move (the square's frame is rows 4 to 8, columns 4 to 13 of the screen). A
// maskable icon keeps it within the circle of 80 % of the side that every home screen's mask leaves
// whole, on black to the edges.
int WriteIcon(const std::string& size_text, const std::string& path, bool maskable) {
  const int size = std::atoi(size_text.c_str());
  const std::vector<int> sizes =
      maskable ? std::vector<int>{192, 512} : std::vector<int>{16, 32, 48, 64, 128, 180, 192, 256, 512};
  if (std::find(sizes.begin(), sizes.end(), size) == sizes.end() || std::to_string(size) != size_text) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::string error;
  const auto font = snapshot::InstalledFont(error);
  if (!font) {
    std::fprintf(stderr, "problemas_snapshot: %s\n", error.c_str());
    return 1;
  }
  const Frame board =
      problemas::RenderScreen(*font, snapshot::PlayProblem('3', " "), problemas::BlinkPhase{false, true});
  constexpr int kFirstColumn = 3, kLastColumn = 12, kFirstRow = 3, kLastRow = 7;
  // 0.56 of the side: the square whose corners fall just inside that circle (0.8 / sqrt 2 = 0.566).
  const int drawn = maskable ? size * 56 / 100 : size;
  const std::vector<Rgb> knight =
      Resample(board, kFirstColumn * problemas::kGlyphWidth, kFirstRow * problemas::kGlyphHeight,
               (kLastColumn + 1) * problemas::kGlyphWidth, (kLastRow + 1) * problemas::kGlyphHeight, drawn);
  std::vector<Rgb> icon(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 0);
  const int margin = (size - drawn) / 2;
  for (int y = 0; y < drawn; ++y) {
    for (int x = 0; x < drawn; ++x) {
      icon[static_cast<std::size_t>(y + margin) * static_cast<std::size_t>(size) +
           static_cast<std::size_t>(x + margin)] =
          knight[static_cast<std::size_t>(y) * static_cast<std::size_t>(drawn) + static_cast<std::size_t>(x)];
    }
  }
  if (!snapshot::WritePng(icon, size, size, path, error)) {
    std::fprintf(stderr, "problemas_snapshot: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "screenshots") return WriteScreenshots(argv[2]);
  if (argc == 4 && std::string(argv[1]) == "icon") return WriteIcon(argv[2], argv[3], false);
  if (argc == 4 && std::string(argv[1]) == "maskable-icon") return WriteIcon(argv[2], argv[3], true);
  std::fputs(kUsage, stderr);
  return 2;
}
