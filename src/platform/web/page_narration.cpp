/*
 * Carries narration between the C++ narrator and the page's script. Going out, Tell turns a read's
 * utterances into one JSON text and hands it to Module.page.narrate. Coming in, the two exported C
 * functions reach the object through current_ and ask it for a re-reading or a press on a grid
 * cell.
 */
#include "platform/web/page_narration.hpp"

#include <emscripten.h>

#include "platform/web/page_narration_text.hpp"

// The page's side lives in page/page.js, as Module.page.
// clang-format off
EM_JS(void, page_narrate, (const char* json), { Module.page.narrate(UTF8ToString(json)); });
// clang-format on

namespace problemas {

PageNarration* PageNarration::current_ = nullptr;

PageNarration::PageNarration(WebPage& page) : page_(page) { current_ = this; }

// Clears the pointer only if it still names this object, so a later one that has taken the place
// stays reachable.
PageNarration::~PageNarration() {
  if (current_ == this) current_ = nullptr;
}

void PageNarration::Tell(std::span<const Utterance> utterances) {
  if (narrator_ == nullptr) return;
  page_narrate(NarrationJson(utterances, *narrator_).c_str());
}

bool PageNarration::HoldsRead() {
  // Once false, the flag stays false until PressCell sets it: with 2, 1, then 0 keystrokes waiting
  // after a press, the answers are true, true, false.
  press_unread_ = press_unread_ && page_.KeystrokesWaiting() > 0;
  return press_unread_;
}

std::string PageNarration::Reread(DomKeyUse use) const {
  const std::optional<problemas::Reread> reread = RereadOfUse(use);
  return narrator_ != nullptr && reread ? narrator_->ReadAgain(*reread) : std::string();
}

bool PageNarration::PressCell(int grid_row, int grid_column) {
  if (narrator_ == nullptr || grid_row < 0 || grid_column < 0) return false;
  const std::vector<std::vector<Narrator::GridCell>> grid = narrator_->BoardGrid();
  if (static_cast<std::size_t>(grid_row) >= grid.size()) return false;
  // Refers into the local grid, which therefore has to outlive the ClickTarget call; the column is
  // checked against this row's own length.
  const std::vector<Narrator::GridCell>& row = grid[static_cast<std::size_t>(grid_row)];
  if (static_cast<std::size_t>(grid_column) >= row.size()) return false;
  const Narrator::GridCell& cell = row[static_cast<std::size_t>(grid_column)];
  press_unread_ = page_.ClickTarget(cell.area, cell.keys);
  return press_unread_;
}

}  // namespace problemas

extern "C" {

// What a re-reading key (the use problemas_key_down gave: 3, 4 or 5) tells, UTF-8; valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* problemas_reread(int use) {
  static std::string text;
  problemas::PageNarration* narration = problemas::PageNarration::Current();
  problemas::DomKeyUse what = problemas::DomKeyUse::kBrowsers;
  // The numbers are the enumerators' positions in DomKeyUse, so reordering that enum means
  // changing these cases too. Any other number stays kBrowsers and gives an empty text.
  switch (use) {
    case 3: what = problemas::DomKeyUse::kReadScreen; break;
    case 4: what = problemas::DomKeyUse::kReadBoard; break;
    case 5: what = problemas::DomKeyUse::kReadLast; break;
    default: break;
  }
  text = narration != nullptr ? narration->Reread(what) : std::string();
  return text.c_str();
}

// A press on the grid's cell: 1 when it typed the cell's keys.
EMSCRIPTEN_KEEPALIVE int problemas_press_cell(int grid_row, int grid_column) {
  problemas::PageNarration* narration = problemas::PageNarration::Current();
  return narration != nullptr && narration->PressCell(grid_row, grid_column) ? 1 : 0;
}

}  // extern "C"
