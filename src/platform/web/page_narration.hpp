#pragma once
// Narration on the page: each key read's utterances go to the page's live log, with the mirror of the
// rows and the board's grid of named cells (page.js's narration part keeps them in the page); the
// re-reading keys' text and a press on a cell of the grid come back here.

#include <span>
#include <string>

#include "platform/narration/narrated_devices.hpp"
#include "platform/web/page_keys.hpp"
#include "platform/web/web_page.hpp"

namespace problemas {

class PageNarration final : public UtteranceSink {
 public:
  // One at a time: the page's script reaches it.
  explicit PageNarration(WebPage& page);
  ~PageNarration() override;
  PageNarration(const PageNarration&) = delete;
  PageNarration& operator=(const PageNarration&) = delete;

  // The narrator whose reads it tells.
  void Attach(const Narrator& narrator) { narrator_ = &narrator; }

  void Tell(std::span<const Utterance> utterances) override;
  // The reads that a press's keys pass through (a queen's cell types the cursor's steps, then Enter) are
  // held until its last key is read: the press is told once, as where it ended.
  bool HoldsRead() override;

  // What a re-reading key tells now; empty for any other use.
  std::string Reread(DomKeyUse use) const;
  // A press on the grid's cell (its row and column in the grid): its target's keys are typed as a click
  // on the picture types them. True when it typed them.
  bool PressCell(int grid_row, int grid_column);

  static PageNarration* Current() { return current_; }

 private:
  static PageNarration* current_;
  WebPage& page_;
  const Narrator* narrator_ = nullptr;
  bool press_unread_ = false;
};

}  // namespace problemas
