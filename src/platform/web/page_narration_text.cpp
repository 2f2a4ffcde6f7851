/*
 * Builds the JSON text for one narrated read and finds a screen cell where a click types given
 * keys. NarrationJson appends the pieces in order, passing each text through AppendQuoted;
 * CellThatTypes asks KeysForClick cell by cell.
 */
#include "platform/web/page_narration_text.hpp"

namespace problemas {

namespace {

// A JSON string: quotes, backslashes and control characters escaped; UTF-8 passes as it is.
void AppendQuoted(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and wrongly pass the test
    // for control characters.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (byte < 0x20) {
      constexpr char kHex[] = "0123456789abcdef";
      out += "\\u00";
      // Two hex digits suffice below 0x20: byte 0x1B ends in 1b.
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else {
      out += c;
    }
  }
  out += '"';
}

}  // namespace

std::string NarrationJson(std::span<const Utterance> told, const Narrator& narrator) {
  std::string out = "{\"told\":[";
  for (std::size_t i = 0; i < told.size(); ++i) {
    if (i > 0) out += ',';
    out += "{\"text\":";
    AppendQuoted(out, told[i].text);
    out += told[i].verdict ? ",\"verdict\":true}" : ",\"verdict\":false}";
  }
  out += "],\"rows\":[";
  const std::vector<std::string> rows = narrator.MirrorRows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i > 0) out += ',';
    AppendQuoted(out, rows[i]);
  }
  out += "],\"grid\":[";
  const std::vector<std::vector<Narrator::GridCell>> grid = narrator.BoardGrid();
  for (std::size_t i = 0; i < grid.size(); ++i) {
    if (i > 0) out += ',';
    out += '[';
    for (std::size_t j = 0; j < grid[i].size(); ++j) {
      if (j > 0) out += ',';
      // Only the name is sent; PressCell looks the cell up again by row and column, so this order
      // must stay BoardGrid's.
      AppendQuoted(out, grid[i][j].name);
    }
    out += ']';
  }
  out += "]}";
  return out;
}

std::optional<std::pair<int, int>> CellThatTypes(std::span<const PointerTarget> targets, const CellArea& area,
                                                 std::string_view keys) {
  if (keys.empty()) return std::nullopt;
  // Both bounds are inclusive and the first match wins, row by row: rows 2 to 3 and columns 5 to 6
  // are tried as (2,5), (2,6), (3,5), (3,6).
  for (int row = area.top_row; row <= area.bottom_row; ++row) {
    for (int column = area.left_column; column <= area.right_column; ++column) {
      if (KeysForClick(targets, row, column) == keys) return std::pair{row, column};
    }
  }
  return std::nullopt;
}

}  // namespace problemas
