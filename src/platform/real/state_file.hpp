#pragma once
// The game's one state file, in the player's state folder ($XDG_STATE_HOME/problemas, or
// ~/.local/state/problemas). A new text goes to a temporary file beside it, reaches the disk, and is
// renamed over the old one: whenever the game is stopped, the file is the old text or the new one.

#include <string>
#include <string_view>

#include "platform/kept_text.hpp"

namespace problemas {

// The game's state folder as the XDG base directories say, from the two variables' values (either may be
// null); empty when neither gives one (a relative XDG_STATE_HOME is to be ignored, as the rules say).
std::string StateFolderFrom(const char* xdg_state_home, const char* home);
// The same from this process's environment.
std::string StateFolder();

class StateFile : public KeptText {
 public:
  // The file "state" in `folder`, which is made (only for its owner) when it is first written. An empty
  // folder: there is nowhere to keep anything, and every write says so.
  explicit StateFile(std::string folder);

  Reading Read() override;
  std::string Write(std::string_view text) override;
  // To "state.bad-YYYYMMDD-HHMMSS" beside it (a later one that second gets "-2", "-3"...).
  std::string SetAside(std::string& problem) override;
  std::string Forget() override;
  std::string Where() const override;

 private:
  std::string folder_;
  std::string path_;
};

}  // namespace problemas
