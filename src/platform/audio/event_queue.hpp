#pragma once
// A single-producer, single-consumer queue that never blocks and never allocates: the game thread pushes,
// the audio callback pops.

#include <array>
#include <atomic>
#include <cstddef>
#include <optional>

namespace problemas {

template <typename T, std::size_t kCapacity>
class EventQueue {
  static_assert((kCapacity & (kCapacity - 1)) == 0, "the capacity is a power of two");

 public:
  // False when full: the consumer has fallen that far behind.
  bool Push(const T& value) {
    const std::size_t tail = tail_.load(std::memory_order_relaxed);
    if (tail - head_.load(std::memory_order_acquire) == kCapacity) return false;
    slots_[tail % kCapacity] = value;
    tail_.store(tail + 1, std::memory_order_release);
    return true;
  }

  // The oldest value, left in the queue.
  std::optional<T> Peek() const {
    const std::size_t head = head_.load(std::memory_order_relaxed);
    if (head == tail_.load(std::memory_order_acquire)) return std::nullopt;
    return slots_[head % kCapacity];
  }

  void Drop() { head_.store(head_.load(std::memory_order_relaxed) + 1, std::memory_order_release); }

 private:
  std::array<T, kCapacity> slots_{};
  alignas(64) std::atomic<std::size_t> head_{0};
  alignas(64) std::atomic<std::size_t> tail_{0};
};

}  // namespace problemas
