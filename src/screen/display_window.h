// The display window: which part of the page the screen shows (origin) and
// where the split brings the key-menu rows back at the bottom.
#pragma once

#include <cstdint>

namespace orvex {

// A split line beyond the last screen line: no split.
inline constexpr std::int16_t kSplitOff = 1023;

void SetDisplayOrigin(std::uint16_t x, std::uint16_t y);
// `line` is 0 to 1023.
void SetSplitLine(std::int16_t line);

}  // namespace orvex
