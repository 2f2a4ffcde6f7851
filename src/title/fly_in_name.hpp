#pragma once
// The company name flies in from a large ellipse around the screen, settles on row 11, then slides down
// into the maker's notice line on row 22.

#include <string_view>

#include "pc/pc.hpp"
#include "pc/range_array.hpp"
#include "platform/translation.hpp"

namespace problemas {

inline constexpr std::string_view kCompanyName = "TelBrix Corporation";
inline constexpr int kCompanyNameLength = 19;
static_assert(kCompanyName.size() == kCompanyNameLength);

// Written (translated) at column 12 of row 22; its characters 27 to 45 (counted from 0) are the company
// name, so that the name inside the line stands on columns 39 to 57, where the flown-in name settles.
inline constexpr int kMakerNoticeRow = 22;
inline constexpr int kMakerNoticeColumn = 12;
// TRANSLATORS: the title's notice, row 22 from column 12; width 54. "TelBrix Corporation" must stand at
// its characters 27 to 45 (counted from 0): the flying name settles there.
inline constexpr std::string_view kMakerNotice = Translatable("Programa desenvolvido pela TelBrix Corporation em 1996");
static_assert(kMakerNotice.size() == 54);
static_assert(kMakerNotice.substr(27, kCompanyNameLength) == kCompanyName);

// A flight has this many steps, so 33 frames, s = 0 to 32.
inline constexpr int kFlightSteps = 32;

// 0-based row and column indices; they may lie far off the screen.
struct FlightCell {
  int row;
  int column;
  friend bool operator==(const FlightCell&, const FlightCell&) = default;
};

// Row 24, the bottom row, counts as off the screen: writing into its last cell would scroll.
bool IsVisible(FlightCell cell);
// Row 11, columns 39 to 57: where the name settles, never blanked by the wiping pass.
bool IsOnNameStretch(FlightCell cell);

// Start points on the ellipse and the straight lines to the targets, for the 19 characters by their
// 1-based position in the name. The tables have room for more characters than the name has.
class NameFlight {
 public:
  NameFlight();

  // Where character k stands in frame s (0 to 32).
  FlightCell CellAt(int k, int s) const;
  FlightCell Start(int k) const { return {start_row_[k], start_column_[k]}; }
  FlightCell Target(int k) const { return {target_row_[k], target_column_[k]}; }

 private:
  RangeArray<int, 1, 30> start_row_;
  RangeArray<int, 1, 30> start_column_;
  RangeArray<int, 1, 30> target_row_;
  RangeArray<int, 1, 30> target_column_;
  RangeArray<double, 1, 60> start_row_real_;
  RangeArray<double, 1, 60> start_column_real_;
  RangeArray<double, 1, 60> row_step_;
  RangeArray<double, 1, 60> column_step_;
};

// Leaves only the maker's notice on row 22, columns 12 to 65, in light grey; light grey text, speaker off.
void FlyInName(Pc& pc);

}  // namespace problemas
