#pragma once
// Narration spoken: each utterance said by speech-dispatcher in a Portuguese voice, in order; a verdict
// interrupts what is being said. The game's thread only queues what is to be said: a thread of speech's
// own talks to speech-dispatcher, so that a server that stops answering or goes away never holds the
// game, its keys or its ending. The library itself stays in speech.cpp.

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <thread>

#include "platform/narration/narrated_devices.hpp"

namespace problemas {

class SpeechLine;

class Speech final : public UtteranceSink {
 public:
  // Connects to speech-dispatcher (starting it if the system can); null, with the reason, when it cannot
  // or does not answer in time.
  static std::unique_ptr<Speech> Open(std::string& error);
  // Ends at once, whatever speech-dispatcher is doing.
  ~Speech() override;
  Speech(const Speech&) = delete;
  Speech& operator=(const Speech&) = delete;

  void Tell(std::span<const Utterance> utterances) override;
  // Says the text at once, in place of whatever is being said or waits to be (a re-reading).
  void SayNow(std::string_view text);

 private:
  Speech(std::shared_ptr<SpeechLine> line, std::thread worker);

  std::shared_ptr<SpeechLine> line_;
  std::thread worker_;
};

}  // namespace problemas
