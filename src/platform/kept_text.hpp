#pragma once
// One short text that outlives the run: a file in the player's state folder, an entry of the page's
// local storage, or a string in a test. Whoever keeps it says in words what went wrong; nothing here
// fails the game.

#include <string>
#include <string_view>

namespace problemas {

class KeptText {
 public:
  struct Reading {
    enum class Outcome {
      kRead,    // `text` holds it
      kAbsent,  // nothing was ever kept, or it was set aside or forgotten
      kFailed,  // it is there and cannot be read: `problem` says why
    };
    Outcome outcome = Outcome::kAbsent;
    std::string text;
    std::string problem;
  };

  virtual ~KeptText() = default;

  virtual Reading Read() = 0;
  // Replaces the text whole: the old text or the new one survives whatever happens meanwhile, never a
  // mixture. Returns what went wrong, or nothing.
  virtual std::string Write(std::string_view text) = 0;
  // Puts the text out of the way, kept for a person to look at, so that the next Read finds nothing.
  // Returns where it went, or what went wrong in `problem`.
  virtual std::string SetAside(std::string& problem) = 0;
  // Drops the text. Returns what went wrong, or nothing.
  virtual std::string Forget() = 0;
  // Where the text is kept, as a person would look for it (a path).
  virtual std::string Where() const = 0;
};

}  // namespace problemas
