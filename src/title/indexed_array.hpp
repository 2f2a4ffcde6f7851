#pragma once
// A fixed-size table indexed from First to Last, as the animations number their characters and rows.

#include <array>
#include <cassert>

namespace problemas {

template <typename T, int First, int Last>
class IndexedArray {
 public:
  static_assert(First <= Last);

  constexpr T& operator[](int index) {
    assert(First <= index && index <= Last);
    return items_[static_cast<std::size_t>(index - First)];
  }
  constexpr const T& operator[](int index) const {
    assert(First <= index && index <= Last);
    return items_[static_cast<std::size_t>(index - First)];
  }

  std::array<T, Last - First + 1> items_{};
};

}  // namespace problemas
