#pragma once
// A fixed-size array whose index runs over a documented range (containers 1..3), so the code reads with
// the same numbers the player sees. An index outside the range is a programming error, caught in debug
// builds.

#include <array>
#include <cassert>
#include <cstddef>

namespace problemas {

template <typename T, int First, int Last>
class IndexedArray {
  static_assert(First <= Last);

 public:
  static constexpr int kFirst = First;
  static constexpr int kLast = Last;

  constexpr T& operator[](int index) {
    assert(index >= First && index <= Last);
    return items_[static_cast<std::size_t>(index - First)];
  }
  constexpr const T& operator[](int index) const {
    assert(index >= First && index <= Last);
    return items_[static_cast<std::size_t>(index - First)];
  }

 private:
  std::array<T, static_cast<std::size_t>(Last - First + 1)> items_{};
};

}  // namespace problemas
