#pragma once
// A kept text in memory for the headless PC's runs, with the faults a real store can have on demand.

#include <optional>
#include <string>
#include <vector>

#include "platform/kept_text.hpp"

namespace problemas::testing {

class TextInMemory : public KeptText {
 public:
  std::optional<std::string> text;
  std::vector<std::string> set_aside;
  int writes = 0;
  // Not empty: every such call fails with this reason.
  std::string refuse_read;
  std::string refuse_write;
  std::string refuse_set_aside;

  Reading Read() override {
    if (!refuse_read.empty()) return {Reading::Outcome::kFailed, "", refuse_read};
    if (!text) return {};
    return {Reading::Outcome::kRead, *text, ""};
  }
  std::string Write(std::string_view written) override {
    if (!refuse_write.empty()) return refuse_write;
    ++writes;
    text = std::string(written);
    return {};
  }
  std::string SetAside(std::string& problem) override {
    problem = refuse_set_aside;
    if (!problem.empty()) return {};
    set_aside.push_back(text.value_or("(unread)"));
    text.reset();
    refuse_read.clear();
    return "memory.bad";
  }
  std::string Forget() override {
    text.reset();
    return {};
  }
  std::string Where() const override { return "memory"; }
};

}  // namespace problemas::testing
