#pragma once
// What one run leaves for the next: the problems solved and the two opening answers, kept as a small
// versioned text that the root gives a place (a file in the state folder, the page's local storage).
//
// The text, one "name value" a line after its heading:
//   problemas-state 1
//   solved 13        (the menu keys of the problems solved, in menu order; nothing after the name: none)
//   sound on         (the answer to "QUERES SOM?": on or off)
//   colour off       (the answer to "QUERES COR?")

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kept_text.hpp"

namespace problemas {

inline constexpr int kRunMemoryVersion = 1;

struct RememberedRun {
  std::string solved_marks = "12345";  // as the menu keeps them: a problem's digit, or "x" once solved
  bool sound_on = true;
  bool colour_on = true;

  bool operator==(const RememberedRun&) const = default;
};

std::string FormatRememberedRun(const RememberedRun& run);

struct ParsedRun {
  enum class Kind {
    kRun,      // `run` holds it
    kNewer,    // a later version of the text, `version`: only a newer program knows what it says
    kForeign,  // not this text at all, or broken: `problem` says where
  };
  Kind kind = Kind::kForeign;
  RememberedRun run;
  int version = 0;
  std::string problem;
};

ParsedRun ParseRememberedRun(std::string_view text);

// Every problem solved in either.
std::string JoinedMarks(std::string_view marks, std::string_view more);

// The remembered run over its kept text. Nothing here ends the game: a text that cannot be read, kept or
// understood is said in one line (Notices) and the game plays on, as it would with nothing remembered.
class RunMemory {
 public:
  explicit RunMemory(KeptText& kept) : kept_(kept) {}

  // What the runs before left; nothing when nothing usable is kept. A text that is not ours, or broken,
  // is set aside for a person to look at and a fresh one is kept from now on; a newer program's is left
  // as it is, and this run is not kept.
  std::optional<RememberedRun> Recall();
  // This run's answers, and its marks joined to the ones remembered: a run adds and never erases.
  void Record(const RememberedRun& run);
  // The game was played to its end: the next run starts from nothing.
  void Forget();

  // One line each, for the player once the screen is theirs again.
  const std::vector<std::string>& Notices() const { return notices_; }
  // Where the player can be told at once (the page), each line as it comes, too.
  void SetNoticeListener(std::function<void(const std::string&)> listener) { listener_ = std::move(listener); }

 private:
  void Keep(const RememberedRun& run);
  void Notice(std::string line);

  KeptText& kept_;
  bool recalled_ = false;
  std::optional<RememberedRun> remembered_;
  // False once keeping would destroy what a newer program wrote, or once the store refused a write.
  bool keeping_ = true;
  std::vector<std::string> notices_;
  std::function<void(const std::string&)> listener_;
};

}  // namespace problemas
