/*
 * Passes screens and keys through, narrating the last presented screen when targets are offered.
 */
#include "platform/narration/narrated_devices.hpp"

namespace problemas {

void NarratingDevices::Present(const TextScreen& screen) {
  // Only the address is kept, so the screen must outlive later reads.
  presented_ = &screen;
  display_.Present(screen);
}

std::uint8_t NarratingDevices::ReadByte() { return keyboard_.ReadByte(); }

void NarratingDevices::OfferTargets(std::span<const PointerTarget> targets) {
  if (!targets.empty() && presented_ != nullptr && !sink_.HoldsRead()) {
    const std::vector<Utterance> told = narrator_.AtKeyRead(*presented_, targets);
    if (!told.empty()) sink_.Tell(told);
  }
  // Empty targets go on too, withdrawing the earlier ones.
  keyboard_.OfferTargets(targets);
}

}  // namespace problemas
