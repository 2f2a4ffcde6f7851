// The rows of places and how a block looks on the screen.

#include <cstdint>

#include "problems/permuta/permuta_board.hpp"

namespace problemas {

namespace {

constexpr std::uint8_t kTopLeft = 218;     // ┌
constexpr std::uint8_t kHorizontal = 196;  // ─
constexpr std::uint8_t kTopRight = 191;    // ┐
constexpr std::uint8_t kVertical = 179;    // │
constexpr std::uint8_t kBottomLeft = 192;  // └
constexpr std::uint8_t kBottomRight = 217; // ┘
constexpr std::uint8_t kSolid = 219;       // █

constexpr int kOutlineColour = colour::kBlue;  // a block at rest
constexpr int kHeldColour = colour::kGreen;    // the held pair
constexpr int kRestingColour = colour::kLightGrey;

constexpr int kBlockHeight = 4;

// Place k of row R covers 1-based screen columns 2k + 13 and 2k + 14 and screen rows 4R + 6 to 4R + 9:
// the lifted row on screen rows 10-13, the floor on 14-17. These are the 0-based values for MoveTo.
constexpr int TopScreenRow(int row) { return 4 * row + 5; }
constexpr int LeftScreenColumn(int place) { return 2 * place + 12; }

}  // namespace

void PlaceRows::SetRow(int row, std::string_view text) {
  assert(text.size() == kPlaceCount);
  for (int place = kFirstPlace; place <= kLastPlace; ++place) (*this)(row, place) = text[place - kFirstPlace];
}

std::string PlaceRows::RowText(int row) const {
  std::string text;
  for (int place = kFirstPlace; place <= kLastPlace; ++place) text += (*this)(row, place);
  return text;
}

void PermutaBoard::CopyStartRows() {
  BlockRows.SetRow(PlaceRows::kLiftedRow, kStartLiftedRow);
  BlockRows.SetRow(PlaceRows::kFloorRow, kStartFloorRow);
  CursorRow = PlaceRows::kFloorRow;
  CursorPlace = 2;
  PairHeld = false;
}

int PermutaBoard::BlockValue() const { return BlockRows(CursorRow, CursorPlace) - '0'; }

int PermutaBoard::BlockWidth() const { return IsBigBlock(BlockRows(CursorRow, CursorPlace)) ? 4 : 2; }

void PermutaBoard::DrawOutlineEdge(int screen_row, int left, std::uint8_t left_corner,
                                   std::uint8_t right_corner, int width) {
  pc_.PutCharAt(screen_row, left, left_corner);
  for (int i = 2; i < width; ++i) pc_.WriteGlyph(kHorizontal);
  pc_.WriteGlyph(right_corner);
}

void PermutaBoard::DrawBlock() {
  const int width = BlockWidth();
  const int top = TopScreenRow(CursorRow);
  const int left = LeftScreenColumn(CursorPlace);
  const int right = left + width - 1;
  if (PairHeld) {
    pc_.SetColour(kHeldColour);
    for (int screen_row = top; screen_row < top + kBlockHeight; ++screen_row) {
      pc_.MoveTo(screen_row, left);
      for (int i = 0; i < width; ++i) pc_.WriteGlyph(kSolid);
    }
  } else {
    // The inside of a big outline is never written, so an outline drawn over blanks stays hollow.
    pc_.SetColour(kOutlineColour);
    for (int screen_row = top + 1; screen_row <= top + 2; ++screen_row) {
      pc_.PutCharAt(screen_row, left, kVertical);
      pc_.PutCharAt(screen_row, right, kVertical);
    }
    DrawOutlineEdge(top, left, kTopLeft, kTopRight, width);
    DrawOutlineEdge(top + kBlockHeight - 1, left, kBottomLeft, kBottomRight, width);
  }
  pc_.SetColour(kRestingColour);
}

void PermutaBoard::EraseBlock() {
  const int width = BlockWidth();
  const int top = TopScreenRow(CursorRow);
  for (int screen_row = top; screen_row < top + kBlockHeight; ++screen_row) {
    pc_.MoveTo(screen_row, LeftScreenColumn(CursorPlace));
    pc_.Spaces(width);
  }
}

void PermutaBoard::PaintPair(BlockPainter paint) {
  const int middle = CursorPlace;
  CursorPlace = middle - 1;
  (this->*paint)();
  // Big-small: the big block starts one place left of the middle and the small one stands right of it.
  // Small-big: the big block starts on the middle place.
  CursorPlace = IsBigBlock(BlockRows(CursorRow, middle - 1)) ? middle + 1 : middle;
  (this->*paint)();
  CursorPlace = middle;
}

void PermutaBoard::DrawPair() { PaintPair(&PermutaBoard::DrawBlock); }

void PermutaBoard::ErasePair() { PaintPair(&PermutaBoard::EraseBlock); }

}  // namespace problemas
