#pragma once
// A play by clicks against the same play typed: the clicks must give the keys the player would have
// typed, so at every key read the two PCs show the same screen, have heard the same tones and stand at the
// same time.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "pc/pc.hpp"
#include "platform/headless/headless_pc.hpp"

namespace problemas::testing {

using Script = std::function<void(ScriptedKeyboard&)>;
using Play = std::function<void(Pc&)>;

// What the player sees and has heard when a read begins: every cell, the cursor, the clock and the speaker's
// changes since `heard` of them (which it moves on).
inline std::string Moment(const HeadlessPc& hw, std::size_t& heard) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string moment;
  for (int row = 0; row < TextScreen::kRows; ++row) {
    moment += hw.screen.RowText(row) + " ";
    for (int column = 0; column < TextScreen::kColumns; ++column) {
      moment += kHex[hw.screen.At(row, column).attribute >> 4];
      moment += kHex[hw.screen.At(row, column).attribute & 15];
    }
    moment += "\n";
  }
  moment += "cursor " + std::to_string(hw.screen.CursorRow()) + "," + std::to_string(hw.screen.CursorColumn());
  moment += " at " + std::to_string(hw.clock.Now()) + " ms, tones";
  for (; heard < hw.speaker.Events().size(); ++heard) {
    const SpeakerEvent& event = hw.speaker.Events()[heard];
    moment += " " + std::to_string(event.time_ms) + ":" + std::to_string(event.hz);
  }
  return moment;
}

struct PlayedRun {
  std::vector<std::string> moments;  // one at every key read
  std::uint64_t clicks = 0;
  std::uint64_t clicks_on_targets = 0;
};

inline PlayedRun PlayScripted(const Script& script, const Play& play) {
  HeadlessPc hw;
  Pc pc(hw.AsDevices());
  script(hw.keys);
  PlayedRun run;
  std::size_t heard = 0;
  hw.keys.before_read = [&] { run.moments.push_back(Moment(hw, heard)); };
  try {
    play(pc);
    run.moments.push_back("returned " + Moment(hw, heard));
  } catch (const KeysExhausted&) {
    run.moments.push_back("ran out " + Moment(hw, heard));
  }
  run.clicks = hw.keys.ClicksReached();
  run.clicks_on_targets = hw.keys.ClicksOnTargets();
  return run;
}

// Every click of `clicked` lands on a target, and the two plays match moment for moment. Returns the
// number of clicks.
inline std::uint64_t ExpectClicksPlayAsTyped(const Script& typed, const Script& clicked, const Play& play) {
  const PlayedRun by_keys = PlayScripted(typed, play);
  const PlayedRun by_clicks = PlayScripted(clicked, play);
  EXPECT_GT(by_clicks.clicks, 0u);
  EXPECT_EQ(by_clicks.clicks_on_targets, by_clicks.clicks);
  EXPECT_EQ(by_clicks.moments.size(), by_keys.moments.size());
  for (std::size_t i = 0; i < std::min(by_keys.moments.size(), by_clicks.moments.size()); ++i) {
    const std::string& typed_moment = by_keys.moments[i];
    const std::string& clicked_moment = by_clicks.moments[i];
    if (clicked_moment == typed_moment) continue;
    // From the start of the first line that differs.
    std::size_t from = 0;
    while (from < typed_moment.size() && typed_moment[from] == clicked_moment[from]) ++from;
    from = typed_moment.rfind('\n', from) == std::string::npos ? 0 : typed_moment.rfind('\n', from) + 1;
    ADD_FAILURE() << "at read " << i << "\ntyped:   " << typed_moment.substr(from, 200)
                  << "\nclicked: " << clicked_moment.substr(from, 200);
    break;
  }
  return by_clicks.clicks;
}

// The text on the screen under the top row of a target.
inline std::string TextUnder(const TextScreen& screen, const PointerTarget& target) {
  return screen.RowText(target.area.top_row)
      .substr(static_cast<std::size_t>(target.area.left_column),
              static_cast<std::size_t>(target.area.right_column - target.area.left_column + 1));
}

// The targets offered on one row, left to right, each as the text under it and the keys it types; a help
// bar's own row, which marks the bar for whoever hears the screen and types nothing, left out.
inline std::vector<std::pair<std::string, std::string>> TargetsOnRow(const HeadlessPc& hw, int row) {
  std::vector<PointerTarget> on_row;
  for (const PointerTarget& target : hw.keys.OfferedTargets()) {
    if (target.role == TargetRole::kHelp) continue;
    if (target.area.top_row == row && target.area.bottom_row == row) on_row.push_back(target);
  }
  std::sort(on_row.begin(), on_row.end(),
            [](const auto& a, const auto& b) { return a.area.left_column < b.area.left_column; });
  std::vector<std::pair<std::string, std::string>> found;
  for (const PointerTarget& target : on_row) found.emplace_back(TextUnder(hw.screen, target), target.keys);
  return found;
}

// What the targets of one read say in a role, in order (kVerdict: a refused move, as the narration tells it).
inline std::vector<std::string> NamesSaid(std::span<const PointerTarget> targets, TargetRole role) {
  std::vector<std::string> said;
  for (const PointerTarget& target : targets) {
    if (target.role == role && !target.name.empty()) said.push_back(target.name);
  }
  return said;
}

}  // namespace problemas::testing
