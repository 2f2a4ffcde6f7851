#include "platform/narration/narrator.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/narration/spoken_text.hpp"

namespace problemas {

namespace {

using Rows = std::array<std::string, TextScreen::kRows>;

bool IsBoard(const PointerTarget& target) { return target.role == TargetRole::kBoard && !target.name.empty(); }
bool IsStatus(const PointerTarget& target) { return target.role == TargetRole::kStatus && !target.name.empty(); }
bool IsSummary(const PointerTarget& target) { return target.role == TargetRole::kSummary && !target.name.empty(); }
// Any line of the board's spoken model: its parts, statuses and summaries.
bool IsSpoken(const PointerTarget& target) { return IsBoard(target) || IsStatus(target) || IsSummary(target); }

void BlankArea(Rows& rows, const CellArea& area) {
  for (int row = std::max(area.top_row, 0); row <= std::min(area.bottom_row, TextScreen::kRows - 1); ++row) {
    for (int column = std::max(area.left_column, 0); column <= std::min(area.right_column, TextScreen::kColumns - 1);
         ++column) {
      rows[row][column] = ' ';
    }
  }
}

// The screen's rows as CP437 text, with the cells of the board's parts blanked: the board is told from its
// spoken model, not from its glyphs.
Rows BareRows(const TextScreen& screen, std::span<const PointerTarget> targets) {
  Rows rows;
  for (int row = 0; row < TextScreen::kRows; ++row) rows[row] = screen.RowText(row);
  for (const PointerTarget& target : targets) {
    if (IsSpoken(target)) BlankArea(rows, target.area);
  }
  return rows;
}

bool Blank(const std::string& row) { return row.find_first_not_of(' ') == std::string::npos; }

// A board part's name is its place, a comma, and what is there: "casa 1, cavalo de baixo".
std::pair<std::string, std::string> PlaceAndContent(const std::string& name) {
  const std::size_t comma = name.find(", ");
  if (comma == std::string::npos) return {name, {}};
  return {name.substr(0, comma), name.substr(comma + 2)};
}

std::string Joined(const std::vector<std::string>& parts, std::string_view between) {
  std::string text;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (!text.empty()) text += between;
    text += part;
  }
  return text;
}

bool IsVerdict(const PointerTarget& target) { return target.role == TargetRole::kVerdict; }
bool IsHelp(const PointerTarget& target) { return target.role == TargetRole::kHelp; }
bool IsAnnouncement(const PointerTarget& target) { return target.role == TargetRole::kAnnouncement; }

// The words in a target's cells, row by row (or its name where it has one).
std::string WordsUnder(const TextScreen& screen, const PointerTarget& target) {
  if (!target.name.empty()) return target.name;
  std::vector<std::string> rows;
  for (int row = std::max(target.area.top_row, 0); row <= std::min(target.area.bottom_row, TextScreen::kRows - 1);
       ++row) {
    const int left = std::max(target.area.left_column, 0);
    const int right = std::min(target.area.right_column, TextScreen::kColumns - 1);
    if (right < left) continue;
    rows.push_back(SpokenRow(
        screen.RowText(row).substr(static_cast<std::size_t>(left), static_cast<std::size_t>(right - left + 1))));
  }
  return Joined(rows, ". ");
}

// What changed on the board between two reads: a piece that went from one place to another as
// "cavalo de baixo de casa 1 para casa 6", anything else as the changed parts' names.
std::string BoardChange(std::span<const PointerTarget> before, std::span<const PointerTarget> now) {
  // A board with statuses says its change in them: those whose phrase is new.
  std::vector<std::string> old_statuses;
  std::vector<std::string> new_statuses;
  for (const PointerTarget& target : before) {
    if (IsStatus(target)) old_statuses.push_back(target.name);
  }
  for (const PointerTarget& target : now) {
    if (IsStatus(target)) new_statuses.push_back(target.name);
  }
  if (!new_statuses.empty()) {
    std::vector<std::string> told;
    for (std::size_t i = 0; i < new_statuses.size(); ++i) {
      if (i >= old_statuses.size() || old_statuses[i] != new_statuses[i]) told.push_back(new_statuses[i]);
    }
    return Joined(told, "; ");
  }
  std::vector<std::pair<std::string, std::string>> old_parts;
  std::vector<std::pair<std::string, std::string>> new_parts;
  for (const PointerTarget& target : before) {
    if (IsBoard(target)) old_parts.push_back(PlaceAndContent(target.name));
  }
  for (const PointerTarget& target : now) {
    if (IsBoard(target)) new_parts.push_back(PlaceAndContent(target.name));
  }
  if (old_parts.empty() || new_parts.empty()) return {};
  const auto content_of = [](const auto& parts, const std::string& place) -> const std::string* {
    for (const auto& part : parts) {
      if (part.first == place) return &part.second;
    }
    return nullptr;
  };
  struct Change {
    std::string place;
    std::string was;
    std::string is;
  };
  std::vector<Change> changes;
  for (const auto& [place, content] : new_parts) {
    const std::string* was = content_of(old_parts, place);
    if (was == nullptr || *was != content) changes.push_back({place, was ? *was : std::string(), content});
  }
  for (const auto& [place, content] : old_parts) {
    if (content_of(new_parts, place) == nullptr) changes.push_back({place, content, {}});
  }
  if (changes.empty()) return {};
  if (changes.size() == 2 && changes[0].was == changes[1].is && changes[0].is == changes[1].was) {
    // Two places that swapped what they hold: a piece went from one to the other. The piece is what the
    // board holds less of (four knights on nine squares); the rest is the empty place left behind.
    const auto count = [&](const std::string& content) {
      return std::count_if(new_parts.begin(), new_parts.end(),
                           [&](const auto& part) { return part.second == content; });
    };
    for (int from = 0; from < 2; ++from) {
      const Change& a = changes[from];
      const Change& b = changes[1 - from];
      if (!a.was.empty() && count(a.was) < count(a.is)) {
        // TRANSLATORS: a piece that moved: {1} the piece, {2} where it was, {3} where it is now.
        return Fill(TranslateSpoken("{1} de {2} para {3}"), {a.was, a.place, b.place});
      }
    }
  }
  std::vector<std::string> told;
  for (const Change& change : changes)
    told.push_back(change.is.empty() ? change.place : change.place + ", " + change.is);
  return Joined(told, "; ");
}

// Parts named "place, content" told by what they hold: "cavalo de cima: 7, 9; cavalo de baixo: 1, 3", each
// content with the places' numbers in the board's order, and the content most places hold (the empty
// squares) left for the player to infer.
std::vector<std::string> GroupedParts(const std::vector<std::string>& names) {
  std::vector<std::pair<std::string, std::vector<std::string>>> groups;
  for (const std::string& name : names) {
    const std::pair<std::string, std::string> part = PlaceAndContent(name);
    const std::string& place = part.first;
    const std::string& content = part.second;
    auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == content; });
    if (group == groups.end()) group = groups.insert(groups.end(), {content, {}});
    // The place's last word, its number, where every place has one.
    const std::size_t space = place.rfind(' ');
    group->second.push_back(space == std::string::npos ? place : place.substr(space + 1));
  }
  const auto most = std::max_element(groups.begin(), groups.end(),
                                     [](const auto& a, const auto& b) { return a.second.size() < b.second.size(); });
  // Grouping says less only where places share what they hold, and one thing is left to infer.
  if (groups.size() < 2 || most->second.size() < 2) return names;
  std::vector<std::string> told;
  for (auto group = groups.begin(); group != groups.end(); ++group) {
    if (group != most) told.push_back(group->first + ": " + Joined(group->second, ", "));
  }
  return told;
}

// How far the screen scrolled up between two reads (1..3 rows), or 0.
int ScrolledBy(const Rows& before, const Rows& now) {
  for (int by = 1; by <= 3; ++by) {
    bool shifted = true;
    bool any = false;
    for (int row = 0; row + by < TextScreen::kRows && shifted; ++row) {
      shifted = now[row] == before[row + by];
      any = any || !Blank(now[row]);
    }
    if (shifted && any) return by;
  }
  return 0;
}

}  // namespace

std::vector<Utterance> Narrator::AtKeyRead(const TextScreen& screen, std::span<const PointerTarget> offered) {
  if (!offered.empty() && std::all_of(offered.begin(), offered.end(), IsAnnouncement)) {
    // No key read: what it announces, with the screen and the board left as last read.
    std::vector<std::string> names;
    for (const PointerTarget& target : offered) names.push_back(target.name);
    std::vector<Utterance> told;
    if (const std::string text = Joined(names, "\n"); !text.empty()) told.push_back({text});
    if (!told.empty()) last_told_ = told;
    return told;
  }
  // A read that offers no board over a board still shown (a verdict written across it, waiting for any
  // key) keeps the board's spoken model, which types nothing now.
  std::vector<PointerTarget> kept(offered.begin(), offered.end());
  const bool offers_board = std::any_of(offered.begin(), offered.end(), IsSpoken);
  if (seen_ && !offers_board) {
    for (const PointerTarget& target : targets_) {
      if (IsSpoken(target)) kept.push_back({target.area, "", target.name, target.role});
    }
  }
  if (kept.size() > offered.size()) {
    // Only while most of the screen stays: a new screen has no board.
    const Rows was = BareRows(screen_, kept);
    const Rows is = BareRows(screen, kept);
    int differ = 0;
    int shown = 0;
    for (int row = 0; row < TextScreen::kRows; ++row) {
      if (!Blank(was[row]) || !Blank(is[row])) ++shown;
      if (was[row] != is[row]) ++differ;
    }
    if (differ * 2 > shown && differ >= 3) kept.resize(offered.size());
  }
  const std::span<const PointerTarget> targets = kept;
  const Rows before = seen_ ? BareRows(screen_, targets_) : Rows{};
  const std::vector<PointerTarget> targets_before = targets_;
  // The rows of the new screen are compared with the old ones masked by the new board: a board that stays
  // is told from its names.
  const Rows old_masked = seen_ ? BareRows(screen_, targets) : Rows{};
  const bool first = !seen_;
  screen_ = screen;
  targets_.assign(targets.begin(), targets.end());
  seen_ = true;
  const Rows now = BareRows(screen_, targets_);

  std::vector<int> changed;
  int non_blank = 0;
  const int scrolled = first ? 0 : ScrolledBy(old_masked, now);
  for (int row = 0; row < TextScreen::kRows; ++row) {
    if (!Blank(now[row]) || !Blank(before[row])) ++non_blank;
    const bool differs = scrolled > 0 ? row >= TextScreen::kRows - scrolled : now[row] != old_masked[row];
    if (differs && !Blank(now[row])) changed.push_back(row);
  }
  // A board that stays keeps the screen: its parts are blanked above, so the few rows left may all change.
  const bool board_stays = std::any_of(targets_before.begin(), targets_before.end(), IsSpoken) &&
                           std::any_of(targets_.begin(), targets_.end(), IsSpoken);
  const bool new_screen = first || (!board_stays && scrolled == 0 && static_cast<int>(changed.size()) * 2 > non_blank &&
                                    changed.size() >= 3);

  std::vector<Utterance> told;
  // Verdicts first, as the read declares them; their cells are not told again as rows.
  std::vector<std::string> verdicts;
  Rows spoken = now;
  for (const PointerTarget& target : targets_) {
    if (!IsVerdict(target)) continue;
    verdicts.push_back(WordsUnder(screen_, target));
    BlankArea(spoken, target.area);
  }
  if (const std::string verdict = Joined(verdicts, ". "); !verdict.empty()) told.push_back({verdict, true});
  // A help bar's legend only where it is not the one last told.
  for (const PointerTarget& target : targets_) {
    if (!IsHelp(target)) continue;
    std::string legend = WordsUnder(screen_, target);
    if (legend == help_told_) {
      BlankArea(spoken, target.area);
    } else {
      help_told_ = std::move(legend);
    }
  }

  if (new_screen) {
    std::vector<std::string> rows;
    for (int row = 0; row < TextScreen::kRows; ++row) rows.push_back(SpokenRow(spoken[row]));
    rows.push_back(CompactBoard());
    if (const std::string text = Joined(rows, "\n"); !text.empty()) told.push_back({text});
  } else {
    if (!std::any_of(targets_before.begin(), targets_before.end(), IsSpoken)) {
      // A board that has just appeared is told whole.
      if (const std::string board = CompactBoard(); !board.empty()) told.push_back({board});
    } else if (const std::string change = BoardChange(targets_before, targets_); !change.empty()) {
      told.push_back({change});
    }
    // The rows that changed, the prompt's (the cursor's) last.
    std::vector<std::string> rows;
    std::string prompt;
    for (int row : changed) {
      if (row == screen_.CursorRow()) {
        prompt = SpokenRow(spoken[row]);
      } else {
        rows.push_back(SpokenRow(spoken[row]));
      }
    }
    rows.push_back(prompt);
    if (const std::string text = Joined(rows, "\n"); !text.empty()) told.push_back({text});
  }
  if (!told.empty()) last_told_ = told;
  return told;
}

std::string Narrator::ReadAgain(Reread what) const {
  switch (what) {
    case Reread::kScreen: return WholeScreen();
    case Reread::kBoard: {
      std::string board = Board();
      return board.empty() ? std::string(TranslateSpoken(kNoBoardPhrase)) : board;
    }
    case Reread::kLastUtterance: {
      std::string last = LastUtterance();
      return last.empty() ? std::string(TranslateSpoken(kNothingToldPhrase)) : last;
    }
  }
  return {};
}

std::string Narrator::WholeScreen() const {
  std::vector<std::string> rows = MirrorRows();
  rows.push_back(Board());
  return Joined(rows, "\n");
}

std::string Narrator::Board() const { return BoardTold(/*grouped=*/false); }

std::string Narrator::CompactBoard() const { return BoardTold(/*grouped=*/true); }

std::string Narrator::BoardTold(bool grouped) const {
  // The summaries in place of the parts where the board has them, then the statuses.
  std::vector<std::string> names;
  for (const PointerTarget& target : targets_) {
    if (IsSummary(target)) names.push_back(target.name);
  }
  const bool parts_told = names.empty();
  if (parts_told) {
    for (const std::vector<GridCell>& row : BoardGrid()) {
      for (const GridCell& cell : row) names.push_back(cell.name);
    }
    if (grouped) {
      std::vector<std::string> groups = GroupedParts(names);
      if (Joined(groups, "; ").size() < Joined(names, "; ").size()) names = std::move(groups);
    }
  }
  // A status over the cells of parts just told is those parts in a phrase: said once, by the parts.
  const auto told_by_parts = [&](const CellArea& area) {
    if (!parts_told || area.bottom_row < area.top_row || area.right_column < area.left_column) return false;
    for (int row = area.top_row; row <= area.bottom_row; ++row) {
      for (int column = area.left_column; column <= area.right_column; ++column) {
        if (!std::any_of(targets_.begin(), targets_.end(),
                         [&](const PointerTarget& part) { return IsBoard(part) && part.area.Contains(row, column); })) {
          return false;
        }
      }
    }
    return true;
  };
  for (const PointerTarget& target : targets_) {
    if (IsStatus(target) && !told_by_parts(target.area)) names.push_back(target.name);
  }
  return Joined(names, "; ");
}

std::string Narrator::LastUtterance() const {
  std::vector<std::string> texts;
  for (const Utterance& utterance : last_told_) texts.push_back(utterance.text);
  return Joined(texts, "\n");
}

std::vector<std::string> Narrator::MirrorRows() const {
  std::vector<std::string> rows(TextScreen::kRows);
  if (!seen_) return rows;
  const Rows bare = BareRows(screen_, targets_);
  for (int row = 0; row < TextScreen::kRows; ++row) rows[row] = SpokenRow(bare[row]);
  return rows;
}

std::vector<std::vector<Narrator::GridCell>> Narrator::BoardGrid() const {
  std::vector<GridCell> cells;
  for (const PointerTarget& target : targets_) {
    if (IsBoard(target)) cells.push_back({target.name, target.keys, target.area});
  }
  std::stable_sort(cells.begin(), cells.end(), [](const GridCell& a, const GridCell& b) {
    if (a.area.top_row != b.area.top_row) return a.area.top_row < b.area.top_row;
    return a.area.left_column < b.area.left_column;
  });
  // Cells side by side share a row though their tops differ (containers of different heights standing on
  // one line): a cell joins the row whose rows it overlaps, and a row reads left to right.
  std::vector<std::vector<GridCell>> grid;
  int row_bottom = -1;
  for (GridCell& cell : cells) {
    if (grid.empty() || cell.area.top_row > row_bottom) {
      grid.emplace_back();
      row_bottom = cell.area.bottom_row;
    }
    row_bottom = std::max(row_bottom, cell.area.bottom_row);
    grid.back().push_back(std::move(cell));
  }
  for (std::vector<GridCell>& row : grid) {
    std::stable_sort(row.begin(), row.end(),
                     [](const GridCell& a, const GridCell& b) { return a.area.left_column < b.area.left_column; });
  }
  return grid;
}

}  // namespace problemas
