/*
 * Turns a sequence of rendered frames into a looping GIF. Each frame becomes palette indices,
 * equal neighbours are merged into one longer picture, and a picture that differs is stored as the
 * rectangle that changed. WriteAnimatedGif holds one picture back until its duration is known,
 * then hands it to GifWriter, which has to be opened before the first picture and closed after the
 * last. Library and file errors come back as false with a reason, while a colour outside the
 * palette throws.
 */
#include "animated_gif.hpp"

#include <fcntl.h>
#include <gif_lib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace problemas::snapshot {

namespace {

using Indices = std::vector<GifPixelType>;

struct Rectangle {
  int left = 0, top = 0, width = 0, height = 0;
};

// An index is the colour's position in kVgaPalette, the same order in which Open writes the colour
// map. The palette is searched only where the colour differs from the previous pixel's.
Indices PaletteIndices(const Frame& frame) {
  Indices indices(frame.pixels.size());
  std::size_t last = 0;  // neighbouring pixels mostly share a colour
  for (std::size_t i = 0; i < frame.pixels.size(); ++i) {
    if (kVgaPalette[last] != frame.pixels[i]) {
      const auto found = std::find(kVgaPalette.begin(), kVgaPalette.end(), frame.pixels[i]);
      if (found == kVgaPalette.end()) throw std::invalid_argument("a pixel outside the VGA's sixteen colours");
      last = static_cast<std::size_t>(found - kVgaPalette.begin());
    }
    indices[i] = static_cast<GifPixelType>(last);
  }
  return indices;
}

// The smallest rectangle holding every pixel that differs; empty width when none does.
Rectangle Changed(const Indices& before, const Indices& after) {
  // The bounds start inside out, so the first differing pixel sets all four and right stays -1 if
  // there is none. Differences at (10, 5) and (12, 9) give left 10, top 5, width 3, height 5.
  int left = kScreenWidth, right = -1, top = kScreenHeight, bottom = -1;
  for (int y = 0; y < kScreenHeight; ++y) {
    const auto row = static_cast<std::ptrdiff_t>(y) * kScreenWidth;
    for (int x = 0; x < kScreenWidth; ++x) {
      if (before[static_cast<std::size_t>(row + x)] == after[static_cast<std::size_t>(row + x)]) continue;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return Rectangle{};
  return Rectangle{left, top, right - left + 1, bottom - top + 1};
}

// Owns the library's handle from Open to Close. Put and Close use gif_ unchecked, so Open must
// have succeeded first; the destructor closes the file when an error or exception skips Close.
class GifWriter {
 public:
  ~GifWriter() {
    if (gif_ != nullptr) EGifCloseFile(gif_, nullptr);
  }

  bool Open(const std::string& path, std::string& error) {
    // Opened here, not by the library, which would make the file readable by its owner only.
    const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (descriptor < 0) return Fail("cannot write " + path + ": " + std::strerror(errno), error);
    int code = 0;
    gif_ = EGifOpenFileHandle(descriptor, &code);
    if (gif_ == nullptr) {
      // No handle took over the descriptor, so it is closed here; after success EGifCloseFile does
      // that.
      close(descriptor);
      return Fail("cannot write " + path + ": " + GifErrorString(code), error);
    }
    // The extensions below need GIF89a, and the version is written with the screen descriptor, so
    // it is set before that.
    EGifSetGifVersion(gif_, true);
    std::vector<GifColorType> colours;
    for (const Rgb rgb : kVgaPalette) colours.push_back(GifColorType{Red(rgb), Green(rgb), Blue(rgb)});
    ColorMapObject* palette = GifMakeMapObject(static_cast<int>(colours.size()), colours.data());
    const int put = EGifPutScreenDesc(gif_, kScreenWidth, kScreenHeight, 8, 0, palette);
    // The library keeps its own copy of the map, so this one is freed before the result is tested,
    // on either path.
    GifFreeMapObject(palette);
    if (put != GIF_OK) return Failed(error);
    // The application extension that browsers read as "loop for ever".
    static const GifByteType kApplication[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    GifByteType loop[] = {1, 0, 0};  // sub-block 1, loop count 0: for ever
    if (EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) != GIF_OK ||
        EGifPutExtensionBlock(gif_, sizeof kApplication, kApplication) != GIF_OK ||
        EGifPutExtensionBlock(gif_, sizeof loop, loop) != GIF_OK || EGifPutExtensionTrailer(gif_) != GIF_OK) {
      return Failed(error);
    }
    return true;
  }

  // Drawn over what stands, kept there for hundredths.
  bool Put(const Indices& indices, const Rectangle& area, int hundredths, std::string& error) {
    GraphicsControlBlock control{};
    // The next picture may store only a small rectangle, so the pixels around it must survive from
    // this one.
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = hundredths;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const auto length = static_cast<int>(EGifGCBToExtension(&control, extension));
    // The graphics control block applies to the image that follows it, so it goes first.
    if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, length, extension) != GIF_OK ||
        EGifPutImageDesc(gif_, area.left, area.top, area.width, area.height, false, nullptr) != GIF_OK) {
      return Failed(error);
    }
    Indices line(static_cast<std::size_t>(area.width));
    for (int y = area.top; y < area.top + area.height; ++y) {
      // Indices cover the full screen whatever the area: left 10 on row 5 starts at 5 * 720 + 10 =
      // 3610.
      const auto from = indices.begin() + static_cast<std::ptrdiff_t>(y) * kScreenWidth + area.left;
      std::copy(from, from + area.width, line.begin());
      if (EGifPutLine(gif_, line.data(), area.width) != GIF_OK) return Failed(error);
    }
    return true;
  }

  bool Close(std::string& error) {
    int code = 0;
    const int closed = EGifCloseFile(gif_, &code);
    // Cleared before the result is tested, so the destructor cannot close the handle a second
    // time.
    gif_ = nullptr;
    if (closed != GIF_OK) return Fail(std::string("cannot finish the GIF: ") + GifErrorString(code), error);
    return true;
  }

 private:
  static bool Fail(const std::string& reason, std::string& error) {
    error = reason;
    return false;
  }
  bool Failed(std::string& error) const {
    return Fail(std::string("cannot write the GIF: ") + GifErrorString(gif_->Error), error);
  }

  GifFileType* gif_ = nullptr;
};

// A GIF's delay is 16 bits of hundredths.
constexpr int kLongestDelay = 65535;

}  // namespace

bool WriteAnimatedGif(std::size_t count, const std::function<Frame(std::size_t)>& picture, int hundredths_each,
                      const std::string& path, std::string& error) {
  GifWriter gif;
  if (!gif.Open(path, error)) return false;
  // What the viewer shows before the picture waiting to be stored, which is kept back until the next
  // different one tells how long it stands.
  Indices shown;
  Indices waiting;
  int waiting_hundredths = 0;
  const auto put_waiting = [&]() {
    // Nothing shown yet means the first picture, which has to cover the whole screen.
    Rectangle area = shown.empty() ? Rectangle{0, 0, kScreenWidth, kScreenHeight} : Changed(shown, waiting);
    // Only a picture held longer than one delay can say comes back unchanged: one pixel, drawn again.
    if (area.width == 0) area = Rectangle{0, 0, 1, 1};
    if (!gif.Put(waiting, area, waiting_hundredths, error)) return false;
    // Leaves the older picture in waiting; the loop overwrites it at once, and after the last call
    // it is not read.
    shown.swap(waiting);
    return true;
  };
  for (std::size_t i = 0; i < count; ++i) {
    Indices next = PaletteIndices(picture(i));
    // With 2 hundredths each, A A B stores A for 4 and B for 2. A still picture reaches at most
    // 65534 before it is stored and a new count begins.
    if (!waiting.empty() && next == waiting && waiting_hundredths + hundredths_each <= kLongestDelay) {
      waiting_hundredths += hundredths_each;
      continue;
    }
    if (!waiting.empty() && !put_waiting()) return false;
    waiting = std::move(next);
    waiting_hundredths = hundredths_each;
  }
  // The last picture has no successor to push it out, so it is stored here.
  if (!waiting.empty() && !put_waiting()) return false;
  return gif.Close(error);
}

}  // namespace problemas::snapshot
