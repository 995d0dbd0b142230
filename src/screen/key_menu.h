// The key-menu line at the top of the page (shown at the bottom of the
// screen by the split): one line of 8 x 8 text in which each "~" switches
// between the normal and the highlight colour.
#pragma once

#include <cstdint>
#include <string_view>

namespace orvex {

void DrawKeyMenu(std::uint16_t x, std::uint16_t y, std::string_view text);

}  // namespace orvex
