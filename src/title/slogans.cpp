#include "title/slogans.hpp"

#include <cmath>

namespace problemas {

namespace {

constexpr int kAlphabetColumn = 13;  // 'A'; '?' stands at 39
constexpr int kQuestionMarkColumn = 39;
constexpr int kSpellRow = 11;
constexpr int kSlideRow = 13;
constexpr int kSloganColumnOffset = 12;  // the character at p comes to rest on column p + 12
constexpr int kSlideStartColumn = 79;    // never column 80

// 1-based screen column and row, as the slogans count them.
void WriteAt(Pc& pc, int column, int row, char ch) { pc.PutCharAt(row - 1, column - 1, static_cast<std::uint8_t>(ch)); }

class SloganSpelling {
 public:
  explicit SloganSpelling(Pc& pc) : pc_(pc) {}

  void Play() {
    pc_.SetColour(colour::kGreen);
    pc_.MoveTo(0, kAlphabetColumn - 1);
    pc_.Write("ABCDEFGHIJKLMNOPQRSTUVWXYZ?");
    for (int p = 1; kSpelledSlogan[p - 1] != '#'; ++p) {
      const char ch = kSpelledSlogan[p - 1];
      if (ch == ' ') continue;
      // A letter starts from its own cell of the alphabet row; anything below 'A' from the question mark.
      source_column_ = static_cast<unsigned char>(ch) - 52;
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
  // Down from the alphabet row to row 5, along row 6 to the destination column, then down to last_row.
  // The path starts on row 2, so the alphabet row stays intact, and ends on the letter's own column, so
  // the letters already placed on row 11 are never touched.
  void DrawPath(char ch, int last_row) {
    for (int row = 2; row <= 5; ++row) WriteAt(pc_, source_column_, row, ch);
    const int towards = destination_column_ >= source_column_ ? 1 : -1;
    for (int column = source_column_;; column += towards) {
      WriteAt(pc_, column, 6, ch);
      if (column == destination_column_) break;
    }
    for (int row = 7; row <= last_row; ++row) WriteAt(pc_, destination_column_, row, ch);
  }

  Pc& pc_;
  int source_column_ = 0;
  int destination_column_ = 0;
};

}  // namespace

double SpellTone(int p) { return (std::sin(static_cast<double>(p)) + 1.0) * 500.0 + 100.0; }

void SpellSlogan(Pc& pc) { SloganSpelling(pc).Play(); }

// Each character slides in from column 79 to its own column under a sweep that starts at 2000 Hz and heads
// for 2^(p/2) Hz. The divisor p + 77 is larger than the 67 - p steps taken, so the sweep stops well short
// of that pitch. Nothing is erased: the next character's streak covers the previous one's from its own
// column on, and the closing blank wipes the last letter's streak.
void SlideInSlogan(Pc& pc) {
  pc.SetColour(colour::kLightRed);
  for (int p = 1; kSlidSlogan[p - 1] != '#'; ++p) {
    const double target_hz = Pc::Power(2.0, p / 2.0);
    const double step = (target_hz - 2000.0) / (p + 77);
    double frequency = 2000.0;
    for (int column = kSlideStartColumn; column >= p + kSloganColumnOffset; --column) {
      WriteAt(pc, column, kSlideRow, kSlidSlogan[p - 1]);
      pc.Tone(frequency, 3.0);
      frequency += step;
    }
  }
  pc.SpeakerOff();
  pc.SetColour(colour::kLightGrey);
}

}  // namespace problemas
