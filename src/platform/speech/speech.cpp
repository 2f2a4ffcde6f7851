#include "platform/speech/speech.hpp"

#include <libspeechd.h>

#include <cstdlib>

namespace problemas {

struct Speech::Connection {
  SPDConnection* spd = nullptr;
  ~Connection() {
    if (spd != nullptr) spd_close(spd);
  }
};

Speech::Speech(std::unique_ptr<Connection> connection) : connection_(std::move(connection)) {}

Speech::~Speech() = default;

std::unique_ptr<Speech> Speech::Open(std::string& error) {
  char* failure = nullptr;
  auto connection = std::make_unique<Connection>();
  connection->spd = spd_open2("problemas", "main", nullptr, SPD_MODE_SINGLE, nullptr, 1, &failure);
  if (connection->spd == nullptr) {
    error = "cannot reach speech-dispatcher";
    if (failure != nullptr) error += std::string(": ") + failure;
    std::free(failure);
    return nullptr;
  }
  std::free(failure);
  // The screen is Portuguese: so is the voice.
  spd_set_language(connection->spd, "pt");
  return std::unique_ptr<Speech>(new Speech(std::move(connection)));
}

void Speech::Tell(std::span<const Utterance> utterances) {
  // A verdict comes first in a read's utterances; as important it cuts what is still being said of the
  // screen before, and the rest of this read queues behind it.
  for (const Utterance& utterance : utterances) {
    spd_say(connection_->spd, utterance.verdict ? SPD_IMPORTANT : SPD_MESSAGE, utterance.text.c_str());
  }
}

void Speech::SayNow(std::string_view text) {
  spd_cancel(connection_->spd);
  spd_say(connection_->spd, SPD_MESSAGE, std::string(text).c_str());
}

}  // namespace problemas
