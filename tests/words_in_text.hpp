#pragma once
// Which words of a list a text holds, as whole words in any case: how a test finds a language's words
// left in a screen or a phrase of another.

#include <cctype>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace problemas::testing {

// The words of `text` (runs of letters, any byte outside ASCII counted as a letter, so that CP437 and
// UTF-8 accents stay inside their words) that are in `words` (lower case), each as the text spells it.
inline std::vector<std::string> WordsAmong(std::string_view text, std::span<const std::string_view> words) {
  std::vector<std::string> found;
  std::string word;
  const auto end_word = [&] {
    std::string lower;
    for (char c : word) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (std::string_view listed : words) {
      if (lower == listed) found.push_back(word);
    }
    word.clear();
  };
  for (char c : text) {
    if (std::isalpha(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80) {
      word += c;
    } else {
      end_word();
    }
  }
  end_word();
  return found;
}

}  // namespace problemas::testing
