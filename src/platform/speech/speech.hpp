#pragma once
// Narration spoken: each utterance said by speech-dispatcher in a Portuguese voice, in order; a verdict
// interrupts what is being said. The library itself stays in speech.cpp.

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/narration/narrated_devices.hpp"

namespace problemas {

class Speech final : public UtteranceSink {
 public:
  // Connects to speech-dispatcher (starting it if the system can); null, with the reason, when it cannot.
  static std::unique_ptr<Speech> Open(std::string& error);
  ~Speech() override;
  Speech(const Speech&) = delete;
  Speech& operator=(const Speech&) = delete;

  void Tell(std::span<const Utterance> utterances) override;
  // Says the text at once, in place of whatever is being said or waits to be (a re-reading).
  void SayNow(std::string_view text);

 private:
  struct Connection;
  explicit Speech(std::unique_ptr<Connection> connection);

  std::unique_ptr<Connection> connection_;
};

}  // namespace problemas
