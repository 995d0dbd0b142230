// The kernel's default 8 x 8 font: 256 glyphs in code page 437 order, eight
// rows of eight pixels each, leftmost pixel in the top bit. Generated at
// build time from the console fonts.
#pragma once

#include <array>
#include <cstdint>

namespace orvex::graph {

inline constexpr int kGlyphSize = 8;
using Glyph = std::array<std::uint8_t, kGlyphSize>;
using Font8x8 = std::array<Glyph, 256>;

extern const Font8x8 kFont8x8;

}  // namespace orvex::graph
