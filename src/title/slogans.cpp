#include "title/slogans.hpp"

#include <cmath>

namespace problemas {

namespace {

// Rows and columns count from 0, as MoveTo counts them.
constexpr int kAlphabetColumn = 12;  // 'A'; '?' stands at 38
constexpr int kQuestionMarkColumn = 38;
constexpr int kSpellRow = 10;
constexpr int kSlideRow = 12;
constexpr int kSloganColumnOffset = 11;  // the character at slogan position p comes to rest on column p + 11
constexpr int kSlideStartColumn = 78;    // never the last column
// The spelled letters' three legs: down the source column to kTurnRow, along it, down to the slogan row.
constexpr int kFirstPathRow = 1;
constexpr int kTurnRow = 5;

// The slogan as shown: the text before its marker.
std::string_view ShownSlogan(std::string_view slogan) { return slogan.substr(0, slogan.find('#')); }

void WriteAt(Pc& pc, int row, int column, char ch) { pc.PutCharAt(row, column, static_cast<std::uint8_t>(ch)); }

class SloganSpelling {
 public:
  explicit SloganSpelling(Pc& pc) : pc_(pc) {}

  void Play() {
    pc_.SetColour(colour::kGreen);
    pc_.MoveTo(0, kAlphabetColumn);
    pc_.Write("ABCDEFGHIJKLMNOPQRSTUVWXYZ?");
    const std::string_view slogan = ShownSlogan(Translate(kSpelledSlogan));
    for (int p = 1; p <= static_cast<int>(slogan.size()); ++p) {
      const char ch = slogan[p - 1];
      if (ch == ' ') continue;
      // A letter starts from its own cell of the alphabet row; anything below 'A' from the question mark.
      source_column_ = static_cast<unsigned char>(ch) - 53;
      if (source_column_ < kAlphabetColumn) source_column_ = kQuestionMarkColumn;
      destination_column_ = p + kSloganColumnOffset;
      DrawPath(ch, kSpellRow);
      pc_.Tone(SpellTone(p), 125.0);
      // The speaker sounds on until the next letter changes its pitch.
      DrawPath(' ', kSpellRow - 1);
    }
    pc_.SpeakerOff();
    pc_.MoveTo(0, 0);
    pc_.Write("                                       ");
    pc_.NewLines(1);
    pc_.SetColour(colour::kLightGrey);
  }

 private:
  // Down from the alphabet row to the row above kTurnRow, along kTurnRow to the destination column, then
  // down to last_row. The path starts on the row below the alphabet, so the alphabet row stays intact, and
  // ends on the letter's own column, so the letters already placed on the slogan row are never touched.
  void DrawPath(char ch, int last_row) {
    for (int row = kFirstPathRow; row < kTurnRow; ++row) WriteAt(pc_, row, source_column_, ch);
    const int towards = destination_column_ >= source_column_ ? 1 : -1;
    for (int column = source_column_;; column += towards) {
      WriteAt(pc_, kTurnRow, column, ch);
      if (column == destination_column_) break;
    }
    for (int row = kTurnRow + 1; row <= last_row; ++row) WriteAt(pc_, row, destination_column_, ch);
  }

  Pc& pc_;
  int source_column_ = 0;
  int destination_column_ = 0;
};

}  // namespace

double SpellTone(int p) { return (std::sin(static_cast<double>(p)) + 1.0) * 500.0 + 100.0; }

void SpellSlogan(Pc& pc) { SloganSpelling(pc).Play(); }

// Each character slides in from screen column 78 to its own column under a sweep that starts at 2000 Hz and heads
// for 2^(p/2) Hz. The divisor p + 77 is larger than the 67 - p steps taken, so the sweep stops well short
// of that pitch. Nothing is erased: the next character's streak covers the previous one's from its own
// column on, and the closing blank wipes the last letter's streak.
void SlideInSlogan(Pc& pc) {
  pc.SetColour(colour::kLightRed);
  const std::string_view slogan = ShownSlogan(Translate(kSlidSlogan));
  for (int p = 1; p <= static_cast<int>(slogan.size()); ++p) {
    const double target_hz = Pc::Power(2.0, p / 2.0);
    const double step = (target_hz - 2000.0) / (p + 77);
    double frequency = 2000.0;
    for (int column = kSlideStartColumn; column >= p + kSloganColumnOffset; --column) {
      WriteAt(pc, kSlideRow, column, slogan[p - 1]);
      pc.Tone(frequency, 3.0);
      frequency += step;
    }
  }
  pc.SpeakerOff();
  pc.SetColour(colour::kLightGrey);
}

}  // namespace problemas
