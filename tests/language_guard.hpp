#pragma once
// A test's language for its lifetime: set at the start, the original again at the end, so that no test
// leaves its language to the next one.

#include <gtest/gtest.h>

#include <string_view>

#include "platform/translation.hpp"

namespace problemas::testing {

class LanguageGuard {
 public:
  explicit LanguageGuard(std::string_view language) { EXPECT_TRUE(SetLanguage(language)) << language; }
  ~LanguageGuard() { SetLanguage(kOriginalLanguage); }
  LanguageGuard(const LanguageGuard&) = delete;
  LanguageGuard& operator=(const LanguageGuard&) = delete;
};

}  // namespace problemas::testing
