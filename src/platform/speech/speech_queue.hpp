#pragma once
// What waits to be said while speech-dispatcher is still busy with what came before: the game's thread
// adds to it and never waits, the speech thread takes from it. A newer screen reading replaces one that
// was not sent yet (it would only tell a screen that has gone), a verdict is kept, a re-reading cuts
// everything before it, and a loss of speech keeps only what is worth saying when speech comes back.
// No library and no thread here: the rules alone.

#include <cstddef>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/narration/narrator.hpp"
#include "platform/translation.hpp"

namespace problemas {

// One thing to send to speech-dispatcher.
struct SpeechDelivery {
  enum class Kind {
    // Said at once, cutting a reading, never cut itself (speech-dispatcher's "important").
    kVerdict,
    // A read's account of the screen, its utterances one block that a newer reading replaces even in
    // speech-dispatcher's own queue ("text").
    kReading,
    // A re-reading: everything of ours being said or waiting cut first, then said whole ("message").
    kReread,
  };
  Kind kind = Kind::kReading;
  std::vector<std::string> texts;
  friend bool operator==(const SpeechDelivery&, const SpeechDelivery&) = default;
};

class SpeechQueue {
 public:
  // Past this many deliveries waiting the oldest goes: speech-dispatcher answers, but slower than the
  // player plays, and what is that far behind no longer helps.
  static constexpr std::size_t kMostWaiting = 32;
  // Said first when speech comes back after it was lost, so that the player knows that something was not
  // heard.
  static constexpr std::string_view kSpeechWasLost = TranslatableSpoken("A fala esteve interrompida.");

  // One key read's utterances.
  void Tell(std::span<const Utterance> utterances);
  // A re-reading, in place of everything that waits.
  void SayNow(std::string_view text);
  // Speech was lost with what waits and what was being sent (in_flight): none of it is said but the
  // newest reading, after kSpeechWasLost.
  void Lose(std::optional<SpeechDelivery> in_flight);

  bool Empty() const { return waiting_.empty(); }
  // The next delivery, taken out.
  std::optional<SpeechDelivery> Next();

 private:
  void Add(SpeechDelivery delivery);

  std::deque<SpeechDelivery> waiting_;
};

}  // namespace problemas
