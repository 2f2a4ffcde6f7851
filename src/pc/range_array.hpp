#pragma once
// A fixed-size array whose index runs over a documented range (a bank -1..1, a container 1..3, a cell
// 1..9), so that the code reads with the numbers the player sees. An index outside the range is a
// programming error, caught in debug builds.

#include <array>
#include <cassert>
#include <cstddef>

namespace problemas {

template <typename T, int First, int Last>
class RangeArray {
  static_assert(First <= Last);

 public:
  static constexpr int kFirst = First;
  static constexpr int kLast = Last;
  static constexpr std::size_t kSize = static_cast<std::size_t>(Last - First + 1);

  constexpr RangeArray() = default;
  // The items in index order, First first.
  constexpr explicit RangeArray(const std::array<T, kSize>& items) : items_(items) {}

  constexpr T& operator[](int index) {
    assert(First <= index && index <= Last);
    return items_[static_cast<std::size_t>(index - First)];
  }
  constexpr const T& operator[](int index) const {
    assert(First <= index && index <= Last);
    return items_[static_cast<std::size_t>(index - First)];
  }
  constexpr std::array<T, kSize>& Items() { return items_; }
  constexpr const std::array<T, kSize>& Items() const { return items_; }

  friend bool operator==(const RangeArray&, const RangeArray&) = default;

 private:
  std::array<T, kSize> items_{};
};

}  // namespace problemas
