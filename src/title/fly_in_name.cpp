#include "title/fly_in_name.hpp"

#include <cmath>
#include <numbers>

namespace problemas {

namespace {

// Nearest integer, halves away from zero: -0.5 gives -1, 0.5 gives 1. A character whose line passes
// exactly half-way above the top row must stay off the screen, not land on row 0.
int RoundHalfAway(double value) { return static_cast<int>(std::lround(value)); }

constexpr int kTargetRow = 11;           // where the name settles
constexpr int kTargetColumnOffset = 38;  // character k settles on column index k + 38
constexpr int kLastVisibleRow = 23;      // never the bottom row
constexpr int kLastVisibleColumn = 79;
constexpr int kSlideDownWaitMs = 77;

// The ellipse is centred on row index 11, column index 39, with half-axes far larger than the screen, so
// every character starts off it and comes in from a different direction.
constexpr double kEllipseRows = 22.0;
constexpr double kEllipseColumns = 75.0;
constexpr double kEllipseCentreRow = 11.0;
constexpr double kEllipseCentreColumn = 39.0;

class NameFlyIn {
 public:
  explicit NameFlyIn(Pc& pc) : pc_(pc) {}

  void Play() {
    pc_.SetColour(colour::kYellow);
    DrawPass();
    WipePass();
    pc_.SpeakerOff();
    pc_.SetColour(colour::kLightGrey);
    WriteNameOnRow(12);
    RunNameDown();
    pc_.MoveTo(kMakerNoticeRow, kMakerNoticeColumn);
    pc_.Write(Translate(kMakerNotice));
    ClearNameCopies();
    pc_.SpeakerOff();
    pc_.SetColour(colour::kLightGrey);
  }

 private:
  // Half a cosine from 5000 Hz down to 0 Hz over the 33 frames of a pass.
  void FrameTone() {
    pc_.Tone((std::cos(phase_) + 1.0) * 5000.0 / 2.0, 50.0);
    phase_ += std::numbers::pi / kFlightSteps;
  }

  // Nothing is erased: every character leaves a trail of copies of itself, and the last frame puts each
  // on its own cell whatever trails crossed the name's stretch.
  void DrawPass() {
    phase_ = 0.0;
    for (int s = 0; s <= kFlightSteps; ++s) {
      FrameTone();
      for (int k = 1; k <= kCompanyNameLength; ++k) {
        const FlightCell cell = flight_.CellAt(k, s);
        if (!IsVisible(cell)) continue;
        pc_.PutCharAt(cell.row, cell.column, static_cast<std::uint8_t>(kCompanyName[k - 1]));
      }
    }
  }

  // Blanks the trails in the order they were drawn, sparing the settled name.
  void WipePass() {
    phase_ = 0.0;
    for (int s = 0; s <= kFlightSteps; ++s) {
      FrameTone();
      for (int k = 1; k <= kCompanyNameLength; ++k) {
        const FlightCell cell = flight_.CellAt(k, s);
        if (IsOnNameStretch(cell) || !IsVisible(cell)) continue;
        pc_.PutCharAt(cell.row, cell.column, ' ');
      }
    }
  }

  void WriteNameOnRow(int screen_row) {
    pc_.MoveTo(screen_row - 1, kTargetColumnOffset + 1);
    pc_.Write(kCompanyName);
  }

  // The name runs down to the notice line, leaving a copy on every row it passes.
  void RunNameDown() {
    for (int screen_row = 13; screen_row <= 23; ++screen_row) {
      WriteNameOnRow(screen_row);
      pc_.Delay(kSlideDownWaitMs);
    }
  }

  // At once, so the notice line is left alone the moment the copies vanish.
  void ClearNameCopies() {
    for (int screen_row = 12; screen_row <= 22; ++screen_row) {
      pc_.MoveTo(screen_row - 1, kTargetColumnOffset + 1);
      pc_.Spaces(kCompanyNameLength);
    }
  }

  Pc& pc_;
  NameFlight flight_;
  double phase_ = 0.0;
};

}  // namespace

bool IsVisible(FlightCell cell) {
  return cell.row >= 0 && cell.row <= kLastVisibleRow && cell.column >= 0 && cell.column <= kLastVisibleColumn;
}

bool IsOnNameStretch(FlightCell cell) {
  return cell.row == kTargetRow && cell.column >= kTargetColumnOffset + 1 &&
         cell.column <= kTargetColumnOffset + kCompanyNameLength;
}

NameFlight::NameFlight() {
  for (int k = 1; k <= kCompanyNameLength; ++k) {
    target_row_[k] = kTargetRow;
    target_column_[k] = k + kTargetColumnOffset;
  }

  // Odd positions from the last one down take the first ten angles, even positions the other nine, so
  // neighbouring characters come from opposite sides of the screen.
  double theta = 0.0;
  int k = kCompanyNameLength;
  int direction = -2;
  for (int step = 0; step < kCompanyNameLength; ++step) {
    start_row_[k] = RoundHalfAway(kEllipseRows * std::sin(theta) + kEllipseCentreRow);
    start_column_[k] = RoundHalfAway(kEllipseColumns * std::cos(theta) + kEllipseCentreColumn);
    k += direction;
    if (k == -1) {
      k = 2;
      direction = 2;
    }
    theta += 2.0 * std::numbers::pi / kCompanyNameLength;
  }

  for (k = 1; k <= kCompanyNameLength; ++k) {
    start_row_real_[k] = start_row_[k];
    start_column_real_[k] = start_column_[k];
    row_step_[k] = (target_row_[k] - start_row_[k]) / static_cast<double>(kFlightSteps);
    column_step_[k] = (target_column_[k] - start_column_[k]) / static_cast<double>(kFlightSteps);
  }
}

FlightCell NameFlight::CellAt(int k, int s) const {
  return {RoundHalfAway(start_row_real_[k] + s * row_step_[k]),
          RoundHalfAway(start_column_real_[k] + s * column_step_[k])};
}

void FlyInName(Pc& pc) { NameFlyIn(pc).Play(); }

}  // namespace problemas
