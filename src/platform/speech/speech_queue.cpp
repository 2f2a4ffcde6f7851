/*
 * Keeps deliveries in the order they are to be said, added at the back and taken from the front,
 * with readings dropped early once outdated. Nothing here locks: SpeechLine makes its calls with
 * its mutex held.
 */
#include "platform/speech/speech_queue.hpp"

#include <algorithm>
#include <iterator>
#include <utility>

namespace problemas {

namespace {

bool IsReading(const SpeechDelivery& delivery) { return delivery.kind == SpeechDelivery::Kind::kReading; }

}  // namespace

void SpeechQueue::Add(SpeechDelivery delivery) {
  waiting_.push_back(std::move(delivery));
  // The 33rd delivery pushes out the front one, even a verdict.
  if (waiting_.size() > kMostWaiting) waiting_.pop_front();
}

void SpeechQueue::Tell(std::span<const Utterance> utterances) {
  std::vector<SpeechDelivery> told;
  for (const Utterance& utterance : utterances) {
    if (utterance.verdict) {
      told.push_back({SpeechDelivery::Kind::kVerdict, {utterance.text}});
    } else if (!told.empty() && IsReading(told.back())) {
      // Only neighbours share a block: reading, reading, verdict, reading becomes three
      // deliveries.
      told.back().texts.push_back(utterance.text);
    } else {
      told.push_back({SpeechDelivery::Kind::kReading, {utterance.text}});
    }
  }
  // Done before the new ones are added, or they would be erased too; verdicts alone leave a
  // waiting reading in place.
  if (std::ranges::any_of(told, IsReading)) std::erase_if(waiting_, IsReading);
  for (SpeechDelivery& delivery : told) Add(std::move(delivery));
}

void SpeechQueue::SayNow(std::string_view text) {
  waiting_.clear();
  Add({SpeechDelivery::Kind::kReread, {std::string(text)}});
}

void SpeechQueue::Lose(std::optional<SpeechDelivery> in_flight) {
  std::optional<SpeechDelivery> newest_reading;
  if (in_flight && IsReading(*in_flight)) newest_reading = std::move(in_flight);
  const auto last_reading = std::find_if(waiting_.rbegin(), waiting_.rend(), IsReading);
  // Whatever still waits was told after in_flight, so it wins.
  if (last_reading != waiting_.rend()) newest_reading = std::move(*last_reading);
  waiting_.clear();
  // As a verdict, the notice survives the next Tell's erasing of readings.
  waiting_.push_back({SpeechDelivery::Kind::kVerdict, {std::string(TranslateSpoken(kSpeechWasLost))}});
  if (newest_reading) waiting_.push_back(std::move(*newest_reading));
}

std::optional<SpeechDelivery> SpeechQueue::Next() {
  if (waiting_.empty()) return std::nullopt;
  SpeechDelivery next = std::move(waiting_.front());
  waiting_.pop_front();
  return next;
}

}  // namespace problemas
