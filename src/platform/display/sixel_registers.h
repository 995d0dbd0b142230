// Sixel colour registers numbered from 0 in the order the colours first
// appear, one register per colour. The encoder may give one colour several
// registers and number them past 15; a VT340 (and xterm playing one) has
// only 16, and the screens' frames never have more than 16 colours.
#pragma once

#include <string>
#include <string_view>

namespace orvex::display {

std::string CompactSixelRegisters(std::string_view sixel);

}  // namespace orvex::display
