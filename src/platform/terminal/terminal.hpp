#pragma once
// The real screen and keyboard: the 80 x 25 text screen in a terminal through ncursesw, keys turned into
// the PC's key stream, and the waits of the clock spent reading keys so that none is lost.

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display.hpp"
#include "platform/real/real_clock.hpp"
#include "platform/terminal/terminal_keys.hpp"
#include "platform/terminal/waiting_keyboard.hpp"
#include "platform/text_screen.hpp"

namespace problemas {

struct TerminalOptions {
  // The terminal reports the mouse's presses (xterm's SGR reports, which tmux and terminals over SSH
  // pass on) and a click on the screen types the keys of what is under it. Off, the terminal keeps its
  // mouse for itself (selecting text).
  bool mouse = true;
};

class Terminal final : public Display, public WaitingKeyboard {
 public:
  // Whether the terminal on standard input and output can show the screen: a known terminal type that
  // places the cursor, clears and has a size. False, with one line saying what is missing and what to do.
  // Writes nothing to the terminal and leaves its settings alone.
  static bool CanShowScreen(std::string& error);
  // Takes over the terminal on standard input and output; null, with the reason, when there is none.
  // While it is open, Ctrl+C, SIGTERM and SIGHUP make a wait or a read throw EndingSignalArrived; so does
  // the terminal going away without a signal, as a SIGHUP (see terminal_guard.hpp).
  static std::unique_ptr<Terminal> Open(std::string& error, const TerminalOptions& options = {});
  ~Terminal() override;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // The terminal as it was before Open: its settings, the main screen, the cursor.
  void Close();

  void Present(const TextScreen& screen) override;
  void OfferTargets(std::span<const PointerTarget> targets) override;

  // Told when the terminal becomes too small to show the screen (true) and large enough again (false).
  void SetHoldListener(std::function<void(bool held)> listener);
  // The locale cannot show the glyphs: they are drawn in plain ASCII.
  bool AsciiOnly() const { return ascii_only_; }
  // A line of the program's own that stands while the game runs (the sound that could not be had), never
  // in the screen's cells: on the row below the screen when the terminal has one to spare, else in its
  // status line (the title, in tmux and the terminals that have one), else nowhere.
  void SetNote(std::string note);

 private:
  struct Session;
  Terminal();

  bool Pump(int timeout_ms) override;
  bool Held() const override { return held_; }
  RealClock::SteadyClock::duration HeldTotal() const override { return held_total_; }
  void OnResize();
  void DrawCell(int row, int column, const Cell& cell);
  void Show();
  void ShowNotice(int rows, int columns);
  // The note below the screen, when there is a row for it; true when it was put there.
  bool DrawNote();
  // The note in the status line, once, when the terminal has one.
  void NoteInStatusLine();

  std::unique_ptr<Session> session_;
  TerminalKeys decoder_{keys_};
  std::array<std::array<Cell, TextScreen::kColumns>, TextScreen::kRows> shown_{};
  bool drawn_once_ = false;
  int cursor_row_ = 0;
  int cursor_column_ = 0;
  int top_ = 0;
  int left_ = 0;
  bool ascii_only_ = false;
  bool colours_ = false;
  bool sixteen_colours_ = false;
  bool held_ = false;
  bool mouse_ = false;                  // the terminal's mouse reports are on
  std::vector<PointerTarget> targets_;  // offered by the program; clickable while the screen is shown
  RealClock::SteadyClock::time_point held_since_{};
  RealClock::SteadyClock::duration held_total_{};
  std::function<void(bool)> hold_listener_;
  std::string note_;
  bool note_in_status_line_ = false;
};

}  // namespace problemas
