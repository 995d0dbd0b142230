// A palette of the 16 picture colours: red, green and blue of each, on the
// VGA DAC's 6-bit scale (0..63). 48 bytes, colour 0 first; stored as such in
// the settings record and in FIG files.
#pragma once

#include <array>
#include <cstdint>

namespace orvex {

struct RgbEntry {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  bool operator==(const RgbEntry&) const = default;
};

inline constexpr int kPaletteColours = 16;
using RgbPalette = std::array<RgbEntry, kPaletteColours>;
static_assert(sizeof(RgbPalette) == 48);

}  // namespace orvex
