#include "platform/speech/speech.hpp"

#include <libspeechd.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/speech/speech_queue.hpp"
#include "platform/translation.hpp"

namespace problemas {

namespace {

using SteadyClock = std::chrono::steady_clock;

// speech-dispatcher answers each command at once, even while it speaks: a server this late has stopped.
constexpr int kAnswerSeconds = 2;
constexpr auto kAnswerTimeout = std::chrono::seconds(kAnswerSeconds);
const std::string kNoAnswer = "speech-dispatcher did not answer within " + std::to_string(kAnswerSeconds) + " s";

// A thread that takes no signal sent to the process: Ctrl+C and the other endings reach the game's thread,
// and a write to a server that has gone fails with EPIPE here instead of raising SIGPIPE. A fault of its
// own still raises its signal, for the crash handlers.
template <typename Body>
std::thread QuietThread(Body&& body) {
  sigset_t quiet;
  sigset_t before;
  sigfillset(&quiet);
  for (const int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS}) sigdelset(&quiet, fault);
  pthread_sigmask(SIG_SETMASK, &quiet, &before);
  std::thread thread(std::forward<Body>(body));
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return thread;
}

// SSIP's text: lines ended by CR LF, a line that starts with a dot has it doubled, and a line holding
// only a dot ends it.
std::string SpeakData(std::string_view text) {
  std::string data;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.starts_with('.')) data += '.';
    data.append(line);
    data += "\r\n";
    start = end + 1;
  }
  data += ".\r\n";
  return data;
}

bool Command(SPDConnection* spd, const char* command) { return spd_execute_command(spd, command) == 0; }

bool SpeakInBlock(SPDConnection* spd, const std::string& text) {
  if (!Command(spd, "SPEAK")) return false;
  char* reply = spd_send_data(spd, SpeakData(text).c_str(), SPD_WAIT_REPLY);
  const bool queued = reply != nullptr && reply[0] == '2';
  std::free(reply);
  return queued;
}

bool Say(SPDConnection* spd, SPDPriority priority, const std::vector<std::string>& texts) {
  bool said = true;
  for (const std::string& text : texts) said = spd_say(spd, priority, text.c_str()) >= 0 && said;
  return said;
}

// Sends one delivery; false when speech-dispatcher refused it or did not take it.
bool Deliver(SPDConnection* spd, const SpeechDelivery& delivery) {
  switch (delivery.kind) {
    case SpeechDelivery::Kind::kVerdict: return Say(spd, SPD_IMPORTANT, delivery.texts);
    case SpeechDelivery::Kind::kReread: return spd_cancel(spd) == 0 && Say(spd, SPD_MESSAGE, delivery.texts);
    case SpeechDelivery::Kind::kReading: {
      // One block: a newer reading replaces it whole, whether it is being said or still waits. Inside a
      // block only SPEAK is allowed, so the priority is set before it and each text sent by hand.
      if (!Command(spd, "SET SELF PRIORITY TEXT") || !Command(spd, "BLOCK BEGIN")) return false;
      bool said = true;
      for (const std::string& text : delivery.texts) said = SpeakInBlock(spd, text) && said;
      return Command(spd, "BLOCK END") && said;
    }
  }
  return false;
}

// libspeechd drops its stream once a read from the server fails (closed, or no answer in time), and
// every call fails from then on.
bool Broken(const SPDConnection* spd) { return spd->stream == nullptr; }

}  // namespace

// What the game's thread and the speech thread share, and the speech thread's work. The game's thread
// only queues and wakes; every call into libspeechd is made here, each bounded by kAnswerTimeout.
class SpeechLine : public std::enable_shared_from_this<SpeechLine> {
 public:
  // A connection that answers, in Portuguese, or null with the reason.
  SPDConnection* Connect(std::string& error);
  // The speech thread: says what the queue gives until Stop.
  void Run(SPDConnection* spd);

  // From the game's thread, which never waits here on the server: a change to what is to be said.
  template <typename Change>
  void Add(Change change) {
    {
      std::lock_guard lock(mutex_);
      change(queue_);
      told_since_attempt_ = true;
    }
    changed_.notify_all();
  }
  // From the game's thread: Run ends at once, even from a call that waits on the server.
  void Stop();

 private:
  enum class Outcome { kSaid, kRefused, kLost };
  Outcome Send(SPDConnection* spd, const SpeechDelivery& delivery, std::string& reason);
  SPDConnection* OpenInTime(std::string& error);
  void Close(SPDConnection* spd);

  std::mutex mutex_;
  std::condition_variable changed_;
  // Guarded by mutex_ from here on.
  SpeechQueue queue_;
  // Something new to say since speech was last tried: while speech is lost, each new thing to say is
  // one more attempt to connect, and nothing else is.
  bool told_since_attempt_ = false;
  bool stopping_ = false;

  // A second descriptor of the connection's socket: shutting it down ends at once a call that waits on
  // the server, and libspeechd closing its own descriptor cannot make this one name another file.
  int interrupt_fd_ = -1;
  // A connection being opened on a thread of its own (spd_open2 waits on the server and cannot be bounded
  // otherwise); at most one, even if it was given up.
  bool opening_ = false;
  std::uint64_t openings_ = 0;
  std::uint64_t wanted_opening_ = 0;
  std::optional<SPDConnection*> opened_;
  std::string open_error_;
};

SPDConnection* SpeechLine::OpenInTime(std::string& error) {
  std::unique_lock lock(mutex_);
  if (stopping_) return nullptr;
  if (opening_) {
    // The last opening still waits on a server that does not answer.
    error = kNoAnswer;
    return nullptr;
  }
  opening_ = true;
  const std::uint64_t opening = ++openings_;
  wanted_opening_ = opening;
  opened_.reset();
  QuietThread([line = shared_from_this(), opening] {
    char* failure = nullptr;
    SPDConnection* spd = spd_open2("problemas", "main", nullptr, SPD_MODE_SINGLE, nullptr, 1, &failure);
    std::unique_lock opened_lock(line->mutex_);
    line->opening_ = false;
    const bool wanted = opening == line->wanted_opening_;
    if (wanted) {
      line->opened_ = spd;
      line->open_error_ = failure != nullptr ? failure : "";
    }
    opened_lock.unlock();
    std::free(failure);
    line->changed_.notify_all();
    if (!wanted && spd != nullptr) spd_close(spd);
  }).detach();
  const bool done = changed_.wait_for(lock, kAnswerTimeout, [&] { return opened_.has_value() || stopping_; });
  wanted_opening_ = 0;
  if (!done || !opened_.has_value()) {
    error = kNoAnswer;
    return nullptr;
  }
  SPDConnection* spd = *opened_;
  opened_.reset();
  if (spd == nullptr) error = "cannot reach speech-dispatcher" + (open_error_.empty() ? "" : ": " + open_error_);
  return spd;
}

SPDConnection* SpeechLine::Connect(std::string& error) {
  SPDConnection* spd = OpenInTime(error);
  if (spd == nullptr) return nullptr;
  {
    std::lock_guard lock(mutex_);
    if (!Broken(spd) && !stopping_) {
      const timeval timeout{kAnswerSeconds, 0};
      setsockopt(spd->socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
      setsockopt(spd->socket, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
      interrupt_fd_ = dup(spd->socket);
    }
  }
  // The voice speaks the screen's language, so that the server picks one that reads it.
  const std::string language(CurrentLanguage());
  if (interrupt_fd_ < 0 || spd_set_language(spd, language.c_str()) != 0) {
    error = Broken(spd) ? kNoAnswer : "speech-dispatcher refused a voice for the language \"" + language + "\"";
    Close(spd);
    return nullptr;
  }
  return spd;
}

void SpeechLine::Close(SPDConnection* spd) {
  {
    std::lock_guard lock(mutex_);
    if (interrupt_fd_ >= 0) close(interrupt_fd_);
    interrupt_fd_ = -1;
  }
  spd_close(spd);
}

SpeechLine::Outcome SpeechLine::Send(SPDConnection* spd, const SpeechDelivery& delivery, std::string& reason) {
  const SteadyClock::time_point started = SteadyClock::now();
  if (Deliver(spd, delivery)) return Outcome::kSaid;
  if (!Broken(spd)) return Outcome::kRefused;
  reason = SteadyClock::now() - started >= kAnswerTimeout ? kNoAnswer : "speech-dispatcher closed the connection";
  return Outcome::kLost;
}

void SpeechLine::Run(SPDConnection* spd) {
  bool lost = false;
  for (;;) {
    std::optional<SpeechDelivery> next;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return stopping_ || (!queue_.Empty() && (spd != nullptr || told_since_attempt_)); });
      if (stopping_) break;
      told_since_attempt_ = false;
      if (spd != nullptr) next = queue_.Next();
    }
    std::string reason;
    if (spd == nullptr) {
      spd = Connect(reason);
      if (spd != nullptr) {
        std::fputs("problemas: speech is back\n", stderr);
        lost = false;
      } else {
        std::lock_guard lock(mutex_);
        queue_.Lose(std::nullopt);
      }
      continue;
    }
    if (Send(spd, *next, reason) != Outcome::kLost) continue;
    Close(spd);
    // The server went away or stopped: once, at once, a new connection (a restarted or respawned server).
    std::string ignored;
    spd = Connect(ignored);
    if (spd != nullptr && Send(spd, *next, ignored) != Outcome::kLost) continue;
    if (spd != nullptr) Close(spd);
    spd = nullptr;
    std::lock_guard lock(mutex_);
    if (stopping_) break;
    queue_.Lose(std::move(next));
    if (!lost)
      std::fprintf(stderr, "problemas: speech lost: %s; tried again at the next thing to say\n", reason.c_str());
    lost = true;
  }
  if (spd != nullptr) Close(spd);
}

Speech::Speech(std::shared_ptr<SpeechLine> line, std::thread worker)
    : line_(std::move(line)), worker_(std::move(worker)) {}

void SpeechLine::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    if (interrupt_fd_ >= 0) shutdown(interrupt_fd_, SHUT_RDWR);
  }
  changed_.notify_all();
}

Speech::~Speech() {
  line_->Stop();
  worker_.join();
}

std::unique_ptr<Speech> Speech::Open(std::string& error) {
  auto line = std::make_shared<SpeechLine>();
  SPDConnection* spd = line->Connect(error);
  if (spd == nullptr) return nullptr;
  std::thread worker = QuietThread([line, spd] { line->Run(spd); });
  return std::unique_ptr<Speech>(new Speech(std::move(line), std::move(worker)));
}

void Speech::Tell(std::span<const Utterance> utterances) {
  line_->Add([utterances](SpeechQueue& queue) { queue.Tell(utterances); });
}

void Speech::SayNow(std::string_view text) {
  line_->Add([text](SpeechQueue& queue) { queue.SayNow(text); });
}

}  // namespace problemas
