#pragma once
// The keys of a terminal read without the terminal library, for the plain-line display of a player who
// uses a screen reader: the bytes the terminal sends, its key sequences (the cursor keys in either of
// their forms, the editing keys, the function keys), and the re-reading keys, which never reach the game.
// The keys themselves go through the terminal's translator as they do when the screen is drawn. No I/O.

#include <functional>
#include <string>
#include <string_view>

#include "platform/reread_keys.hpp"
#include "platform/terminal/terminal_keys.hpp"

namespace problemas {

class ReaderKeys {
 public:
  // utf8: the locale's characters are UTF-8; else each byte is a character of its own.
  ReaderKeys(TerminalKeys& keys, std::function<void(Reread)> on_reread, bool utf8)
      : keys_(keys), on_reread_(std::move(on_reread)), utf8_(utf8) {}

  void SetUtf8(bool utf8) { utf8_ = utf8; }

  // Bytes as read from the terminal.
  void Bytes(std::string_view bytes);
  // What was read ends in the beginning of a key sequence or of a character: more may be on its way.
  bool Unfinished() const { return !pending_.empty(); }
  // Nothing more came: what is left is keys as it stands (a lone ESC is the ESC key).
  void Drained();

 private:
  void Process(bool drained);

  TerminalKeys& keys_;
  std::function<void(Reread)> on_reread_;
  bool utf8_;
  std::string pending_;
};

}  // namespace problemas
