// Sixel colour registers numbered from 0 in the order the colours first
// appear, one register per colour. The encoder's palette is made by median
// cut over a sample of the pixels: it may give one colour several registers,
// add averages of neighbouring colours and number them past 15. A VT340 (and
// xterm playing one) has only 16 registers, and the screens' frames never
// have more than 16 colours: given the picture's colours, every register is
// set to the one nearest to it, so that the image has exactly those.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/display/frame.h"

namespace orvex::display {

std::string CompactSixelRegisters(std::string_view sixel, std::span<const Rgb> colours = {});

}  // namespace orvex::display
