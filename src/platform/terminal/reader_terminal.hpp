#pragma once
// The terminal for a player who uses a screen reader or a braille display: what narration tells, as plain
// lines one after another, with no cursor addressing, no colours and no alternate screen, so that the
// terminal's reader (over SSH too) reads each line once as it comes. The screen itself is never drawn. Keys
// are read raw and unechoed, through the terminal's translator as when the screen is drawn; the mouse is
// the terminal's own.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/display.hpp"
#include "platform/narration/narrated_devices.hpp"
#include "platform/reread_keys.hpp"
#include "platform/terminal/reader_keys.hpp"
#include "platform/terminal/terminal_keys.hpp"
#include "platform/terminal/waiting_keyboard.hpp"
#include "platform/text_screen.hpp"

namespace problemas {

class ReaderTerminal final : public Display, public WaitingKeyboard, public UtteranceSink {
 public:
  // Takes the keyboard of the terminal on standard input (raw, no echo; Ctrl+C still ends the game) and
  // writes to standard output; null, with the reason, when standard input is no terminal. While it is
  // open, Ctrl+C, SIGTERM and SIGHUP make a wait or a read throw EndingSignalArrived, and so does the
  // terminal or the reader of the output going away, as a SIGHUP (see terminal_guard.hpp).
  static std::unique_ptr<ReaderTerminal> Open(std::string& error);
  ~ReaderTerminal() override;
  ReaderTerminal(const ReaderTerminal&) = delete;
  ReaderTerminal& operator=(const ReaderTerminal&) = delete;

  // The terminal's settings as they were before Open.
  void Close();

  // The screen is told, not drawn.
  void Present(const TextScreen& screen) override { (void)screen; }

  // Each utterance's lines, one after another.
  void Tell(std::span<const Utterance> utterances) override;
  // Text of any lines, written as they are.
  void Say(std::string_view text);

  // Told when a re-reading key is pressed (Alt+Shift+L, J or U), which the game never sees.
  void SetRereadListener(std::function<void(Reread)> listener) { reread_listener_ = std::move(listener); }
  // The locale is not UTF-8: the lines are written in plain ASCII.
  bool AsciiOnly() const { return ascii_only_; }

 private:
  struct Session;
  ReaderTerminal();

  bool Pump(int timeout_ms) override;
  void Write(std::string_view bytes);

  std::unique_ptr<Session> session_;
  TerminalKeys translator_{keys_};
  bool ascii_only_ = false;
  std::function<void(Reread)> reread_listener_;
  ReaderKeys reader_keys_{translator_,
                          [this](Reread reread) {
                            if (reread_listener_) reread_listener_(reread);
                          },
                          true};
};

}  // namespace problemas
