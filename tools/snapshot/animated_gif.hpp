#pragma once
// A looping animated GIF of VGA pictures: the sixteen colours as its palette, and of each picture only the
// rectangle that changed since the one before.

#include <cstddef>
#include <functional>
#include <string>

#include "platform/vga/vga_renderer.hpp"

namespace problemas::snapshot {

// Writes pictures 0 to count - 1, each shown for hundredths_each hundredths of a second, the last one
// followed by the first for ever. A picture equal to the one before lengthens that one's time instead of
// being stored. Every pixel must be one of the VGA's sixteen colours. False, with the reason, on failure.
bool WriteAnimatedGif(std::size_t count, const std::function<Frame(std::size_t)>& picture, int hundredths_each,
                      const std::string& path, std::string& error);

}  // namespace problemas::snapshot
