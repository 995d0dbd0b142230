// A small 5 x 7 glyph table of our own, for the lettering of the test chart.
#pragma once

#include <array>
#include <cstdint>

namespace orvex::receiver {

inline constexpr int kGlyphWidth = 5;
inline constexpr int kGlyphHeight = 7;

// Seven rows, top first; bit 4 is the leftmost column. Upper-case letters,
// digits, space and a few marks; any other character is blank.
std::array<std::uint8_t, kGlyphHeight> GlyphRows(char c);

}  // namespace orvex::receiver
