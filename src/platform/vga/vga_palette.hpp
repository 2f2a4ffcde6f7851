#pragma once
// The VGA's sixteen text colours as the card sets them up at power-on.

#include <array>
#include <cstdint>

namespace problemas {

// 0x00RRGGBB.
using Rgb = std::uint32_t;

inline constexpr std::array<Rgb, 16> kVgaPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

constexpr std::uint8_t Red(Rgb colour) { return static_cast<std::uint8_t>(colour >> 16); }
constexpr std::uint8_t Green(Rgb colour) { return static_cast<std::uint8_t>(colour >> 8); }
constexpr std::uint8_t Blue(Rgb colour) { return static_cast<std::uint8_t>(colour); }

}  // namespace problemas
