#pragma once
// Pieces every screen's click targets are made of: the bytes of the keys, and the key names of a help bar.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard.hpp"
#include "platform/pointer.hpp"

namespace problemas {

// An extended key as the keyboard gives it: 0, then the scan code.
inline std::string ExtendedKeyBytes(std::uint8_t scan_code) { return std::string{'\0', static_cast<char>(scan_code)}; }
inline const std::string kUpKeyBytes = ExtendedKeyBytes(scan::kUp);
inline const std::string kDownKeyBytes = ExtendedKeyBytes(scan::kDown);
inline const std::string kLeftKeyBytes = ExtendedKeyBytes(scan::kLeft);
inline const std::string kRightKeyBytes = ExtendedKeyBytes(scan::kRight);
inline const std::string kEscapeKeyBytes(1, static_cast<char>(kEscape));

// `keys` typed `times` times.
inline std::string Repeated(std::string_view keys, int times) {
  std::string typed;
  for (int i = 0; i < times; ++i) typed += keys;
  return typed;
}

// A name on a help bar and what clicking it types; no keys: the name is there but is not taken now.
struct NamedKey {
  std::string_view name;
  std::string keys;
};

// The names of `bar`, the help bar's text as written from column 0 of `row`: each name found becomes a
// target over its cells.
inline void AddHelpBarTargets(std::vector<PointerTarget>& targets, int row, std::string_view bar,
                              std::initializer_list<NamedKey> names) {
  for (const NamedKey& named : names) {
    const std::size_t at = bar.find(named.name);
    if (at == std::string_view::npos || named.keys.empty()) continue;
    const int left = static_cast<int>(at);
    targets.push_back({{row, left, row, left + static_cast<int>(named.name.size()) - 1}, named.keys});
  }
}

}  // namespace problemas
