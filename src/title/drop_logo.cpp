#include "title/drop_logo.hpp"

#include "platform/cp437.hpp"

namespace problemas {

namespace {

// Drawn top row first, as it reads; kLogoRows turns it upside down.
constexpr std::string_view kLogoArtTopDown[5] = {
    "██████  ██████  ██      █████   █████   ██████  ██  ██"_cp437,
    "  ██    ██      ██      ██  ██  ██  ██    ██     ████ "_cp437,
    "  ██    █████   ██      █████   █████     ██      ██  "_cp437,
    "  ██    ██      ██      ██  ██  ██ ██     ██     ████ "_cp437,
    "  ██    ██████  ██████  █████   ██  ██  ██████  ██  ██"_cp437,
};
constexpr std::string_view kLogoBlankRow = "                                                      ";

constexpr bool AllRowsFit() {
  for (std::string_view row : kLogoArtTopDown) {
    if (row.size() != kLogoWidth) return false;
  }
  return kLogoBlankRow.size() == kLogoWidth;
}
static_assert(AllRowsFit(), "every logo row is exactly 54 columns");

constexpr int kArtRows = 5;
constexpr int kBlankRow = 6;
constexpr int kLogoColumn = 12;
constexpr int kFrameMs = 35;

class LogoDrop {
 public:
  explicit LogoDrop(Pc& pc) : pc_(pc) {}

  void Play() {
    pc_.SetColour(colour::kBlue);
    for (int i = 1; i <= kArtRows; ++i) {
      Fall(i);
      pc_.SpeakerOff();
      Wipe(i);
    }
    pc_.SpeakerOff();
    pc_.SetColour(colour::kLightGrey);
  }

 private:
  // Art row i is written one screen row lower every frame and the copies above it stay, so it drags a
  // solid band; the pitch falls in equal steps from 10000 Hz to 2^(i/2) Hz on the landing frame.
  void Fall(int i) {
    const double target_hz = Pc::Power(2.0, i / 2.0);
    const double step = (10000.0 - target_hz) / (21 - i);
    double frequency = 10000.0;
    for (int j = 0; j <= 21 - i; ++j) {
      pc_.MoveTo(j, kLogoColumn);
      pc_.Write(kLogoRows[i]);
      pc_.Tone(frequency, static_cast<double>(kFrameMs));
      frequency -= step;
    }
  }

  // Clears the band from the top down, silently, stopping just above the landed row.
  void Wipe(int i) {
    for (int j = 0; j <= 20 - i; ++j) {
      pc_.MoveTo(j, kLogoColumn);
      pc_.Write(kLogoRows[kBlankRow]);
      pc_.Delay(kFrameMs);
    }
  }

  Pc& pc_;
};

}  // namespace

const RangeArray<std::string_view, 1, 6> kLogoRows(std::array<std::string_view, 6>{
    kLogoArtTopDown[4],
    kLogoArtTopDown[3],
    kLogoArtTopDown[2],
    kLogoArtTopDown[1],
    kLogoArtTopDown[0],
    kLogoBlankRow,
});

void DropLogo(Pc& pc) { LogoDrop(pc).Play(); }

}  // namespace problemas
