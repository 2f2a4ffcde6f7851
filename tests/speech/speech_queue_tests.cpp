// What waits to be said while speech-dispatcher is busy or gone: which of it is sent, in what order, and
// what is dropped for something newer.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/speech/speech_queue.hpp"

namespace problemas::testing {
namespace {

// A read written as its utterances, space apart; a verdict starts with "!".
std::vector<Utterance> Read(std::string_view words) {
  std::vector<Utterance> read;
  while (!words.empty()) {
    const std::size_t end = std::min(words.find(' '), words.size());
    const std::string_view word = words.substr(0, end);
    if (word.starts_with('!')) {
      read.push_back({std::string(word.substr(1)), true});
    } else {
      read.push_back({std::string(word), false});
    }
    words.remove_prefix(std::min(end + 1, words.size()));
  }
  return read;
}

// A delivery written as its kind and its texts: "verdict V", "reading a|b", "reread x".
std::string Written(const SpeechDelivery& delivery) {
  std::string written;
  switch (delivery.kind) {
    case SpeechDelivery::Kind::kVerdict: written = "verdict "; break;
    case SpeechDelivery::Kind::kReading: written = "reading "; break;
    case SpeechDelivery::Kind::kReread: written = "reread "; break;
  }
  for (std::size_t i = 0; i < delivery.texts.size(); ++i) written += (i == 0 ? "" : "|") + delivery.texts[i];
  return written;
}

// A delivery as Written writes it.
SpeechDelivery Parsed(std::string_view written) {
  const std::size_t space = written.find(' ');
  const std::string_view kind = written.substr(0, space);
  SpeechDelivery delivery;
  delivery.kind = kind == "verdict"  ? SpeechDelivery::Kind::kVerdict
                  : kind == "reread" ? SpeechDelivery::Kind::kReread
                                     : SpeechDelivery::Kind::kReading;
  std::string_view texts = written.substr(space + 1);
  while (true) {
    const std::size_t bar = texts.find('|');
    delivery.texts.emplace_back(texts.substr(0, bar));
    if (bar == std::string_view::npos) break;
    texts.remove_prefix(bar + 1);
  }
  return delivery;
}

// Plays the steps on a queue and returns every delivery it gave, as Written, the rest taken at the end.
// A step: "tell WORDS", "now TEXT" (a re-reading), "lose" (nothing was being sent), "lose-with DELIVERY"
// (as Written), "send" (the next delivery taken out).
std::vector<std::string> Sent(const std::vector<std::string>& steps) {
  SpeechQueue queue;
  std::vector<std::string> sent;
  auto send = [&] {
    const std::optional<SpeechDelivery> next = queue.Next();
    sent.push_back(next ? Written(*next) : "nothing");
  };
  for (const std::string& step : steps) {
    const std::string_view rest = std::string_view(step).substr(std::min(step.find(' ') + 1, step.size()));
    if (step.starts_with("tell ")) {
      queue.Tell(Read(rest));
    } else if (step.starts_with("now ")) {
      queue.SayNow(rest);
    } else if (step == "lose") {
      queue.Lose(std::nullopt);
    } else if (step.starts_with("lose-with ")) {
      queue.Lose(Parsed(rest));
    } else {
      send();
    }
  }
  while (!queue.Empty()) send();
  return sent;
}

TEST(SpeechQueue, SendsWhatIsStillWorthSaying) {
  const std::string notice = "verdict " + std::string(SpeechQueue::kSpeechWasLost);
  const struct Case {
    std::string_view name;
    std::vector<std::string> steps;
    std::vector<std::string> sent;
  } cases[] = {
      {"a verdict first, then the read's rows as one block",
       {"tell !Movimento-impossivel linha-1 linha-2 prompt"},
       {"verdict Movimento-impossivel", "reading linha-1|linha-2|prompt"}},
      {"a newer reading replaces one not sent yet; both verdicts stay, in order",
       {"tell !V1 a1 a2", "tell !V2 b", "tell c"},
       {"verdict V1", "verdict V2", "reading c"}},
      {"a reading already sent is not taken back", {"tell a", "send", "tell b"}, {"reading a", "reading b"}},
      {"a read of a verdict alone leaves the reading before it", {"tell a", "tell !V"}, {"reading a", "verdict V"}},
      {"a re-reading cuts every delivery that waits, verdicts too",
       {"tell !V1 a", "tell !V2 b", "now casa-1"},
       {"reread casa-1"}},
      {"a reading after a re-reading waits behind it", {"now casa-1", "tell b"}, {"reread casa-1", "reading b"}},
      {"lost: only the notice and the newest reading are said when speech comes back",
       {"tell !V1 a", "now casa-1", "tell !V2 b", "tell c", "lose"},
       {notice, "reading c"}},
      {"lost while a reading was being sent and none newer waits: that reading is said",
       {"lose-with reading a|b"},
       {notice, "reading a|b"}},
      {"lost while a reading was being sent: a newer one waiting goes instead",
       {"tell c", "lose-with reading a"},
       {notice, "reading c"}},
      {"lost while a verdict was being sent: the notice stands for it", {"lose-with verdict V"}, {notice}},
      {"lost again before speech came back: one notice",
       {"tell a", "lose", "tell !V b", "lose"},
       {notice, "reading b"}},
      {"told after the loss: said after the notice, as ever",
       {"tell a", "lose", "tell !V b"},
       {notice, "verdict V", "reading b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    EXPECT_EQ(Sent(c.steps), c.sent);
  }
}

TEST(SpeechQueue, HoldsAtMostItsBoundAndDropsTheOldestFirst) {
  SpeechQueue queue;
  const std::size_t told = SpeechQueue::kMostWaiting + 8;
  for (std::size_t i = 0; i < told; ++i) queue.Tell(Read("!V" + std::to_string(i)));
  std::vector<std::string> sent;
  while (!queue.Empty()) sent.push_back(Written(*queue.Next()));
  ASSERT_EQ(sent.size(), SpeechQueue::kMostWaiting);
  EXPECT_EQ(sent.front(), "verdict V8");
  EXPECT_EQ(sent.back(), "verdict V" + std::to_string(told - 1));
}

}  // namespace
}  // namespace problemas::testing
