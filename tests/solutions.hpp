#pragma once
// The problems' shortest solutions, as tests/solutions.txt writes them (compiled in as kSolutionsText):
// what every test that solves a problem plays, here and in the shell and page tests alike.

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "solutions_text.hpp"

namespace problemas::testing {

// The problem's moves in order, each as the file writes it ("16", "12_", "5,10").
inline std::vector<std::string_view> SolutionMoves(std::string_view problem) {
  std::string_view text = kSolutionsText;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.starts_with(problem) || line.substr(problem.size(), 1) != " ") continue;
    std::vector<std::string_view> moves;
    for (line.remove_prefix(problem.size()); !line.empty();) {
      const std::size_t start = line.find_first_not_of(' ');
      if (start == std::string_view::npos) break;
      line.remove_prefix(start);
      const std::size_t length = std::min(line.find(' '), line.size());
      moves.push_back(line.substr(0, length));
      line.remove_prefix(length);
    }
    return moves;
  }
  throw std::invalid_argument("tests/solutions.txt has no line for " + std::string(problem));
}

// The keys that play the moves: one after the other, "_" typed as Space.
inline std::string SolutionKeys(std::string_view problem) {
  std::string keys;
  for (std::string_view move : SolutionMoves(problem)) keys += move;
  for (char& key : keys) key = key == '_' ? ' ' : key;
  return keys;
}

// The moves as pairs of numbers: "a,b", or two digits "ab" (a pour, a knight's move).
inline std::vector<std::pair<int, int>> SolutionPairs(std::string_view problem) {
  std::vector<std::pair<int, int>> pairs;
  for (std::string_view move : SolutionMoves(problem)) {
    const std::size_t comma = move.find(',');
    const std::string first(comma == std::string_view::npos ? move.substr(0, 1) : move.substr(0, comma));
    const std::string second(comma == std::string_view::npos ? move.substr(1) : move.substr(comma + 1));
    pairs.emplace_back(std::stoi(first), std::stoi(second));
  }
  return pairs;
}

}  // namespace problemas::testing
