#pragma once
// Narration: what a player who cannot see the screen is told at each key read, in the screen's own
// language. It knows the text screen and the targets a read offers, and no device: the front ends only
// deliver what it says (a live log, plain lines, speech).

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pointer.hpp"
#include "platform/reread_keys.hpp"
#include "platform/text_screen.hpp"
#include "platform/translation.hpp"

namespace problemas {

// What a re-reading key says where there is nothing to read again, the same in every front end
// (translated where it is said).
inline constexpr std::string_view kNoBoardPhrase = TranslatableSpoken("Sem tabuleiro.");
inline constexpr std::string_view kNothingToldPhrase = TranslatableSpoken("Nada dito ainda.");

// One thing to tell: UTF-8, a phrase or a few sentences, no decoration glyphs.
struct Utterance {
  std::string text;
  // A verdict that the read declares (the problem solved, a move too many): told before anything else,
  // and urgently where the front end can.
  bool verdict = false;
  friend bool operator==(const Utterance&, const Utterance&) = default;
};

class Narrator {
 public:
  // At each key read, with the screen as presented and the targets that read offers: what to tell now, in
  // order. The first read tells the whole screen; later ones tell what changed since the previous read. A
  // help bar is told where its legend is not the one last told. Targets that are all announcements are no
  // key read: they are told, and the next read compares with the one before them.
  std::vector<Utterance> AtKeyRead(const TextScreen& screen, std::span<const PointerTarget> targets);

  // What a re-reading key tells, from the last read: the text below, or a phrase of its own where there is
  // nothing to read (no board on the screen, nothing told yet).
  std::string ReadAgain(Reread what) const;

  // Re-reading, from the last read. The whole screen, its rows top to bottom, decoration dropped.
  std::string WholeScreen() const;
  // The board's spoken model from the targets of the last read, every part by name; empty where the screen
  // has no board.
  std::string Board() const;
  // The same told as a reading tells it: parts grouped by what they hold, where that is shorter.
  std::string CompactBoard() const;
  // What was last told, all of that read's utterances; empty before anything was told.
  std::string LastUtterance() const;
  // The 25 rows as a reader reviews them, decoration dropped (a blank row is an empty string).
  std::vector<std::string> MirrorRows() const;

  // The board's cells, row by row in the screen's order (by their areas' top rows, then left columns).
  struct GridCell {
    std::string name;
    std::string keys;
    CellArea area;
  };
  std::vector<std::vector<GridCell>> BoardGrid() const;

 private:
  std::string BoardTold(bool grouped) const;

  bool seen_ = false;
  TextScreen screen_;
  std::vector<PointerTarget> targets_;
  std::vector<Utterance> last_told_;
  // The help bar's legend as a reading last told it.
  std::string help_told_;
};

}  // namespace problemas
