#include "page_devices.hpp"

#include <emscripten.h>

#include <array>

#include "platform/web/built_in_font.hpp"

// The storage calls answer 0 when done; otherwise the page holds their text or reason for a copy.
// clang-format off
EM_JS(int, page_kept_read, (), { return Module.page.keptRead(); });
EM_JS(int, page_kept_write, (const char* text), { return Module.page.keptWrite(UTF8ToString(text)); });
EM_JS(int, page_kept_set_aside, (), { return Module.page.keptSetAside(); });
EM_JS(int, page_kept_forget, (), { return Module.page.keptForget(); });
EM_JS(int, page_handed_size, (), { return lengthBytesUTF8(Module.page.handed) + 1; });
EM_JS(void, page_handed_copy, (char* buffer, int size), { stringToUTF8(Module.page.handed, buffer, size); });
EM_JS(int, page_continued, (), { return Module.page.continued() ? 1 : 0; });
EM_JS(void, page_language_copy, (char* buffer, int size), { stringToUTF8(Module.page.language(), buffer, size); });
EM_JS(void, page_notice, (const char* text), { Module.page.notice(UTF8ToString(text)); });
// clang-format on

namespace problemas {

namespace {

// What the page handed over with its last answer.
std::string Handed() {
  std::string text(static_cast<std::size_t>(page_handed_size()), '\0');
  page_handed_copy(text.data(), static_cast<int>(text.size()));
  text.resize(text.size() - 1);
  return text;
}

}  // namespace

KeptText::Reading PageKeptText::Read() {
  Reading reading;
  switch (page_kept_read()) {
    case 0:
      reading.outcome = Reading::Outcome::kRead;
      reading.text = Handed();
      break;
    case 1: reading.outcome = Reading::Outcome::kAbsent; break;
    default:
      reading.outcome = Reading::Outcome::kFailed;
      reading.problem = Handed();
      break;
  }
  return reading;
}

std::string PageKeptText::Write(std::string_view text) {
  const std::string written(text);
  return page_kept_write(written.c_str()) == 0 ? std::string() : Handed();
}

std::string PageKeptText::SetAside(std::string& problem) {
  if (page_kept_set_aside() == 0) {
    problem.clear();
    return Handed();
  }
  problem = Handed();
  return {};
}

std::string PageKeptText::Forget() { return page_kept_forget() == 0 ? std::string() : Handed(); }

std::string PageKeptText::Where() const { return "the page's storage (problemas.state)"; }

bool PageAsksToContinue() { return page_continued() != 0; }

std::string PageLanguage() {
  // A language's code is a few letters; a longer one is cut, and then no language at all.
  std::array<char, 16> code{};
  page_language_copy(code.data(), static_cast<int>(code.size()));
  return code.data();
}

void PageNotice(const std::string& text) { page_notice(text.c_str()); }

PageDevices::PageDevices() : page_(BuiltInVgaFont()) {
  page_.SetSpeaker(&speaker_);
  clock_.SetSleeper(&page_);
  narration_.Attach(narrated_.Narration());
}

Devices PageDevices::ForPc(TextScreen& screen) { return {screen, narrated_, clock_, speaker_, narrated_}; }

int PageDevices::Play(TextScreen& screen, const std::function<int(Devices)>& program) {
  try {
    const int exit_code = program(ForPc(screen));
    // The run's last screen (entry 0 clears it) stays on the page.
    page_.Present(screen);
    page_.Flush();
    speaker_.Finish();
    return exit_code;
  } catch (...) {
    speaker_.Stop();
    throw;
  }
}

}  // namespace problemas
