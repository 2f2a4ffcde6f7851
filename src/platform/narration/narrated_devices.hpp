#pragma once
// How a front end hooks narration in: it tells a sink, and wraps its display and keyboard in a
// NarratingDevices, which remembers the screen each present shows and narrates it at every key read (a
// read that offers targets), before handing the read on.

#include <cstdint>
#include <span>

#include "platform/display.hpp"
#include "platform/keyboard.hpp"
#include "platform/narration/narrator.hpp"

namespace problemas {

// Where a front end delivers what narration says: a live log, plain lines, speech.
class UtteranceSink {
 public:
  virtual ~UtteranceSink() = default;
  // One key read's utterances, in order; never empty.
  virtual void Tell(std::span<const Utterance> utterances) = 0;
  // Asked at each key read: true leaves this read untold and unseen by the narrator, so that the next read
  // told says what changed since the last one told. A front end whose one press types several keys holds
  // the reads its keys pass through, and the player hears only where the press ended.
  virtual bool HoldsRead() { return false; }
};

// A display and a keyboard that narrate: Present and ReadByte pass through; OfferTargets with targets is
// a key read, which is narrated to the sink (unless it holds the read) before the inner keyboard gets the
// targets.
class NarratingDevices final : public Display, public Keyboard {
 public:
  NarratingDevices(Display& display, Keyboard& keyboard, UtteranceSink& sink)
      : display_(display), keyboard_(keyboard), sink_(sink) {}

  void Present(const TextScreen& screen) override;
  std::uint8_t ReadByte() override;
  void OfferTargets(std::span<const PointerTarget> targets) override;

  // The narrator, for the re-reading keys and the page's mirror and grid.
  const Narrator& Narration() const { return narrator_; }

 private:
  Display& display_;
  Keyboard& keyboard_;
  UtteranceSink& sink_;
  Narrator narrator_;
  const TextScreen* presented_ = nullptr;
};

}  // namespace problemas
